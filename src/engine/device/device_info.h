#pragma once

#include <string>

namespace aero {

/// What the running device is, for the backend and the interface.
struct DeviceInfo {
    /// The platform the game was built for: "Linux", "Windows", "OSX" or "Unknown".
    static std::string PlatformName();
    /// The country of the user's locale as two capital letters, or "" when it names none.
    /// Read from LC_ALL, then LC_MESSAGES, then LANG, the first one set and not empty.
    static std::string CountryCode();
    /// The country of one locale name: "en_GB.UTF-8" gives "GB", "de_DE@euro" gives "DE",
    /// "C", "POSIX", "en" and anything malformed give "".
    static std::string CountryOfLocale(const std::string& locale);
};

}  // namespace aero
