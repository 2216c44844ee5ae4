#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/diag/log.h"
#include "engine/storage/settings_store.h"
#include "fuzz_support.h"

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One folder per fuzzing process, so that parallel jobs never share a file, under $AERO_FUZZ_TMP
// when set (tools/fuzz.sh points it at memory, since every save syncs to disk, and removes it).
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        const char* tmp = std::getenv("AERO_FUZZ_TMP");
        auto dir =
            (tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::temp_directory_path()) /
            ("aero-fuzz-settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        aero::Log::SetSink([](aero::LogLevel, std::string_view message) {
            aero::fuzz::RequireShortMessage(message);
        });
        return dir;
    }();
    return folder;
}

}  // namespace

// Whatever the file holds, loading never throws, and what was kept saves and loads again as it is.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using aero::fuzz::Require;
    const std::filesystem::path file = Folder() / "settings.json";
    std::filesystem::remove_all(Folder() / "settings.json.corrupt");
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    aero::SettingsStore store(file);
    Require(store.Save(), "a loaded store saves");
    const std::string saved = ReadBytes(file);
    aero::SettingsStore reloaded(file);
    Require(reloaded.LoadError().empty(), "a saved store loads cleanly");
    Require(reloaded.Save(), "a reloaded store saves");
    Require(ReadBytes(file) == saved, "a store saves the same bytes after a reload");
    return 0;
}
