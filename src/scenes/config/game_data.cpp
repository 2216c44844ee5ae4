/*
 * Reads the environment afresh on each call; a variable set to an empty string counts as unset.
 */
#include "scenes/config/game_data.h"

#include <cstdlib>

namespace aero {

std::filesystem::path GameDataDir() {
    if (const char* overridden = std::getenv("AEROLANCET_DATA_DIR"); overridden && *overridden) {
        return overridden;
    }
    return AERO_DATA_DIR;
}

std::filesystem::path GameDataFile(std::string_view name) {
    return GameDataDir() / name;
}

}  // namespace aero
