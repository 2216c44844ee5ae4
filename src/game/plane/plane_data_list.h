#pragma once

#include <memory>
#include <vector>

#include "game/plane/list_order_by_power.h"
#include "game/plane/plane_data.h"

namespace aero {

/// Every plane model of the game, the reference record of the largest figures (the 100 % mark of
/// the shop and inventory bars) and the ranking by power. A shared data asset: the records it holds
/// stay put for as long as it lives, so the flown plane and the screens may point at them.
class PlaneDataList {
  public:
    std::shared_ptr<PlaneData> maxPlaneData = std::make_shared<PlaneData>();
    std::vector<std::shared_ptr<PlaneData>> list;
    std::vector<ListOrderByPower> listOrderByPowers;  // weakest first

    /// Rebuilds listOrderByPowers from list, by power ascending; planes of equal power keep their
    /// order in list. The game scene runs it when it loads the list, and --order-planes prints it.
    void orderPlaneData();

    /// Authoring: writes the shop catalog export of listOrderByPowers (PlaneCatalogJson) to
    /// the data folder's "ShopCatalog.json", replacing an earlier one, and logs where. A failed
    /// write throws std::runtime_error with the file error, and nothing is logged.
    void createJson();

    /// speed + health + turn rate + bullets per second + missiles per minute, summed in single
    /// precision in exactly that order, from the raw record figures.
    static float Power(const PlaneData& data);
};

}  // namespace aero
