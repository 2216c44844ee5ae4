#pragma once

#include <filesystem>
#include <iostream>
#include <ostream>

namespace aero {

/// The authoring command behind `aerolancet --order-planes FILE`: loads the planes file, ranks it
/// with orderPlaneData and prints the ranking (power, id, name), weakest first, to `out`.
/// Returns 0, or 2 (bad input) after printing the file's error to `err`.
int OrderPlanes(const std::filesystem::path& planesJson, std::ostream& out,
                std::ostream& err = std::cerr);

class Engine;

/// The authoring command behind `aerolancet --export-catalog`: runs createJson on the plane list
/// of `engine`'s game scene (ranked when the scene loaded) with the log on, so its "Json stored
/// to : " line reaches the designer, and prints the path and the item count to `out`. Returns 0,
/// or 1 after the file error on `err`.
int RunExportCatalog(Engine& engine, std::ostream& out, std::ostream& err = std::cerr);

}  // namespace aero
