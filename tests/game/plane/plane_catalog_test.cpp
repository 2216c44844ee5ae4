#include "game/plane/plane_catalog.h"

#include <gtest/gtest.h>

namespace aero::test {
namespace {

TEST(PlaneCatalog, WritesTheExportCompactlyInMemberOrder) {
    PlaneDataList planes;
    for (const char* id : {"Plane_B", "Plane_A"}) {
        auto plane = std::make_shared<PlaneData>();
        plane->id = id;
        plane->planeName = std::string("Name ") + id;
        plane->extraInfo = "fast \"one\"";
        planes.listOrderByPowers.emplace_back(1.0f, plane);
    }
    EXPECT_EQ(
        PlaneCatalogJson(planes),
        R"({"CatalogVersion":"Shop","Catalog":[)"
        R"({"ItemId":"Plane_B","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Name Plane_B",)"
        R"("Description":"fast \"one\"","VirtualCurrencyPrices":{"CN":50}},)"
        R"({"ItemId":"Plane_A","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Name Plane_A",)"
        R"("Description":"fast \"one\"","VirtualCurrencyPrices":{"CN":50}}],"DropTables":[]})");
    EXPECT_EQ(PlaneCatalogJson(PlaneDataList{}),
              R"({"CatalogVersion":"Shop","Catalog":[],"DropTables":[]})");
}

}  // namespace
}  // namespace aero::test
