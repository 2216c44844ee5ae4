#pragma once

#include <filesystem>
#include <string_view>

namespace aero {

/// Where the authored data files (planes, goals, prices) are read from: $AEROLANCET_DATA_DIR when
/// set, else the data folder of the source tree the program was built from.
std::filesystem::path GameDataDir();
std::filesystem::path GameDataFile(std::string_view name);

}  // namespace aero
