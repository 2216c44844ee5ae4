/*
 * Two authoring commands that print to the streams they are given and turn failures into a message
 * and an exit code. One loads a planes file afresh and ranks it; the other exports the ranking
 * that a running engine already holds.
 */
#include "game/plane/plane_data_authoring.h"

#include <algorithm>
#include <iomanip>
#include <stdexcept>
#include <string>

#include "engine/core/engine.h"
#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "game/plane/plane_data_file.h"
#include "game/plane/plane_data_list.h"

namespace aero {

int OrderPlanes(const std::filesystem::path& planesJson, std::ostream& out, std::ostream& err) {
    PlaneDataList planes;
    try {
        // No model lookup is passed, so visualModel stays null and a model name is only checked
        // for being a non-empty string.
        planes = PlaneDataFile::Load(planesJson);
    } catch (const PlaneDataFileError& error) {
        err << error.what() << '\n';
        return 2;
    }
    planes.orderPlaneData();

    // Starts at the length of the heading "id" and grows to the longest id; with "kestrel" as the
    // longest, the column is 7 + 2 = 9 wide.
    std::size_t idWidth = 2;
    for (const ListOrderByPower& entry : planes.listOrderByPowers) {
        idWidth = std::max(idWidth, entry.data->id.size());
    }
    // left, fixed and the precision stay set on a stream after use, unlike setw, so the caller's
    // formatting is saved here and put back after the table.
    const auto flags = out.flags();
    const auto precision = out.precision();
    out << std::left << std::setw(10) << "power" << std::setw(static_cast<int>(idWidth) + 2) << "id"
        << "name\n";
    for (const ListOrderByPower& entry : planes.listOrderByPowers) {
        out << std::left << std::fixed << std::setprecision(2) << std::setw(10) << entry.power
            << std::setw(static_cast<int>(idWidth) + 2) << entry.data->id << entry.data->planeName
            << '\n';
    }
    out.flags(flags);
    out.precision(precision);
    return 0;
}

int RunExportCatalog(Engine& engine, std::ostream& out, std::ostream& err) {
    PlaneDataList& planes = engine.Asset<PlaneDataList>();
    // The game manager silenced the log when the scene woke; the export's line is for the designer.
    Log::SetEnabled(true);
    try {
        planes.createJson();
    } catch (const std::runtime_error& error) {
        err << "export-catalog: " << error.what() << '\n';
        return 1;
    }
    out << (DataFolder::Path() / "ShopCatalog.json").string() << ": "
        << planes.listOrderByPowers.size() << " planes, weakest first, 50 coins each\n";
    return 0;
}

}  // namespace aero
