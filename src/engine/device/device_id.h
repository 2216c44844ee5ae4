#pragma once

#include <filesystem>
#include <string>

namespace aero {

/// The device's stable identifier: 128 random bits as 32 hex digits, made on first use and kept
/// in `device-id` of the data folder, readable and writable by its owner only. Whoever holds it
/// holds the device's account, so it is never derived from anything guessable.
class DeviceId {
  public:
    static constexpr const char* kFileName = "device-id";

    /// The identifier kept in `folder`, made and stored first when there is none or the file
    /// holds something else. Throws std::runtime_error when a new one cannot be stored (an id
    /// that changed every launch would make a new account every launch).
    static std::string Get(const std::filesystem::path& folder);
    /// The same for the game's data folder.
    static std::string Get();
};

}  // namespace aero
