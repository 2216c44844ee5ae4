/*
 * Checks the shop catalogue export, first as a string and then as a file on disk. The string test
 * fills the ranked list by hand; the file tests redirect the data folder to a temporary directory
 * and catch the log lines, so they can see both what was written and what was reported. The export
 * reads the ranked list, so planes added to the plain list have to be ranked before it is called.
 */
#include "game/plane/plane_catalog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"

namespace aero::test {
namespace {

TEST(PlaneCatalog, WritesTheExportCompactlyInMemberOrder) {
    PlaneDataList planes;
    for (const char* id : {"Plane_B", "Plane_A"}) {
        auto plane = std::make_shared<PlaneData>();
        plane->id = id;
        plane->planeName = std::string("Name ") + id;
        plane->extraInfo = "fast \"one\"";
        // Both planes get the same power and stand with B before A, so the expected text shows
        // that the export keeps the list's order and does not sort by id.
        planes.listOrderByPowers.emplace_back(1.0f, plane);
    }
    EXPECT_EQ(
        PlaneCatalogJson(planes),
        R"({"CatalogVersion":"Shop","Catalog":[)"
        R"({"ItemId":"Plane_B","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Name Plane_B",)"
        R"("Description":"fast \"one\"","VirtualCurrencyPrices":{"CN":50}},)"
        R"({"ItemId":"Plane_A","ItemClass":"","CatalogVersion":"Shop","DisplayName":"Name Plane_A",)"
        R"("Description":"fast \"one\"","VirtualCurrencyPrices":{"CN":50}}],"DropTables":[]})");
    // An empty list still gives the full frame, with an empty array as the catalogue.
    EXPECT_EQ(PlaneCatalogJson(PlaneDataList{}),
              R"({"CatalogVersion":"Shop","Catalog":[],"DropTables":[]})");
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

class CatalogExportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder = std::filesystem::temp_directory_path() /
                 ("aerolancet-export-" + std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run is cleared first; the file
        // count below relies on that.
        std::filesystem::remove_all(folder);
        DataFolder::SetOverride(folder);
        // The line is copied into a string because a view need not outlive the call. The sink
        // holds `this`, so TearDown has to detach it before the fixture goes.
        Log::SetSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink(nullptr);
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }

    // A file that cannot be opened reads as an empty string, not as an error.
    std::string Exported() const {
        std::ifstream in(folder / "ShopCatalog.json");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path folder;
    std::vector<std::string> logged;
};

TEST_F(CatalogExportTest, ThreeRankedPlanesGoWeakestFirstAndASecondExportReplacesTheFirst) {
    PlaneDataList planes;
    // Among the figures set here only the top speed differs, so it alone decides the ranking; the
    // planes are added out of order so that the sort has work to do.
    for (const auto& [id, speed] : {std::pair{"Strong", 300.f}, {"Weak", 100.f}, {"Mid", 200.f}}) {
        auto plane = std::make_shared<PlaneData>();
        plane->id = id;
        plane->planeName = std::string(id) + " one";
        plane->maxForwardSpeed = speed;
        plane->bulletCooldownTime = 1.f;
        plane->missileCooldownTime = 1.f;
        planes.list.push_back(plane);
    }
    // Fills the ranked list that the export reads, so it has to come before createJson.
    planes.orderPlaneData();
    planes.createJson();
    const std::string path = folder.string() + "/ShopCatalog.json";
    EXPECT_EQ(logged, std::vector<std::string>{"Json stored to : " + path});
    const std::string first = Exported();
    EXPECT_EQ(first.find('\n'), std::string::npos) << "compact";
    const auto json = nlohmann::json::parse(first);
    EXPECT_EQ(json.at("DropTables"), nlohmann::json::array());
    std::vector<std::string> ids;
    for (const auto& item : json.at("Catalog")) {
        ids.push_back(item.at("ItemId"));
        EXPECT_EQ(item.at("ItemClass"), "");
        EXPECT_EQ(item.at("VirtualCurrencyPrices"), (nlohmann::json{{"CN", 50}}));
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Weak", "Mid", "Strong"}));

    // The rename reaches the export without a new ranking, because the ranked entries refer to the
    // same plane records as the list.
    planes.list[0]->planeName = "Renamed";
    planes.createJson();
    EXPECT_EQ(Exported(), PlaneCatalogJson(planes));
    EXPECT_NE(Exported(), first);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
    }
    EXPECT_EQ(files, 1) << "one file, no temp files left beside it";
}

TEST_F(CatalogExportTest, AFailedWriteThrowsTheFileErrorAndLogsNothing) {
    // A directory under the file's own name makes the write fail whatever rights the user has.
    std::filesystem::create_directories(folder / "ShopCatalog.json");
    PlaneDataList planes;
    EXPECT_THROW(planes.createJson(), std::runtime_error);
    EXPECT_TRUE(logged.empty());
}

}  // namespace
}  // namespace aero::test
