/*
 * Reports the build platform, fixed by the preprocessor, and a country parsed from the locale
 * environment variables, which are read again on each call.
 */
#include "engine/device/device_info.h"

#include <cstdlib>

namespace aero {

std::string DeviceInfo::PlatformName() {
#if defined(__linux__)
    return "Linux";
#elif defined(_WIN32)
    return "Windows";
#elif defined(__APPLE__)
    return "OSX";
#else
    return "Unknown";
#endif
}

std::string DeviceInfo::CountryOfLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const std::size_t underscore = locale.find('_');
    if (underscore == std::string::npos || underscore == 0) {
        return "";
    }
    // For "en_GB.UTF-8", underscore is 2 and end is 5, so 5 - 2 - 1 = 2 characters are taken:
    // "GB".
    const std::size_t end = locale.find_first_of(".@", underscore + 1);
    const std::string territory = locale.substr(
        underscore + 1, (end == std::string::npos ? locale.size() : end) - underscore - 1);
    if (territory.size() != 2) {
        return "";
    }
    for (const char c : territory) {
        if (c < 'A' || c > 'Z') {
            return "";
        }
    }
    return territory;
}

std::string DeviceInfo::CountryCode() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            // The first non-empty variable decides even when it names no country: LC_ALL=C gives
            // "" although LANG holds en_GB.
            return CountryOfLocale(value);
        }
    }
    return "";
}

}  // namespace aero
