#include "engine/device/device_id.h"

#include <fstream>
#include <stdexcept>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/random/secure_random.h"

namespace aero {

namespace {

constexpr std::size_t kIdBytes = 16;

bool Valid(const std::string& id) {
    if (id.size() != kIdBytes * 2) {
        return false;
    }
    for (const char c : id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

// The kept identifier, or "" when the file is missing or holds anything else. Not inlined: GCC
// 12 warns falsely (array-bounds) on the string's move once it knows its exact length.
[[gnu::noinline]] std::string ReadKeptId(const std::filesystem::path& file, bool& present) {
    std::ifstream in(file, std::ios::binary);
    present = static_cast<bool>(in);
    std::string line;
    std::getline(in, line);
    const bool onlyLine = in.peek() == std::ifstream::traits_type::eof();
    return present && onlyLine && Valid(line) ? line : std::string();
}

}  // namespace

std::string DeviceId::Get(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / kFileName;
    bool present = false;
    if (std::string kept = ReadKeptId(file, present); !kept.empty()) {
        return kept;
    }
    if (present) {
        Log::Error("the device identifier in " + file.string() + " is damaged; making a new one");
    }
    const std::string id = SecureRandomHex(kIdBytes);
    std::string error;
    if (!DataFolder::WriteTextFileAtomic(file, id + "\n", &error, true)) {
        throw std::runtime_error("cannot store the device identifier: " + error);
    }
    return id;
}

std::string DeviceId::Get() {
    return Get(DataFolder::Path());
}

}  // namespace aero
