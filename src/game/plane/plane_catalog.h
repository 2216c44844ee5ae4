#pragma once

#include <string>

#include "game/plane/plane_data_list.h"

namespace aero {

/// The shop catalog export of the plane list: compact JSON of the backend's catalog "Shop", one
/// item per entry of listOrderByPowers in its order (weakest first), each priced 50 coins.
/// Members come in the order the backend's importer documents; the list is used as it stands, so
/// run orderPlaneData first.
std::string PlaneCatalogJson(const PlaneDataList& planes);

}  // namespace aero
