#pragma once

namespace aero::test {

/// A catalog export of three planes, for the service's tests and the game's: one priced in
/// coins, one in both currencies, one with no price.
inline constexpr const char* kShopCatalogJson =
    R"({"CatalogVersion":"Shop","Catalog":[)"
    R"({"ItemId":"Plane_1","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Sparrow",)"
    R"("Description":"Light","VirtualCurrencyPrices":{"CN":50}},)"
    R"({"ItemId":"Plane_2","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Falcon",)"
    R"("Description":"Fast","VirtualCurrencyPrices":{"CN":500,"GM":20}},)"
    R"({"ItemId":"Plane_3","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Kite",)"
    R"("Description":"Free","VirtualCurrencyPrices":{}}],"DropTables":[]})";

}  // namespace aero::test
