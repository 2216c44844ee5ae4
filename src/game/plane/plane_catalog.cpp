/*
 * Turns the ranked plane list into the shop catalog's JSON and writes it to the data folder.
 * PlaneCatalogJson only builds the text; createJson saves it, throwing if the write fails.
 */
#include "game/plane/plane_catalog.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"

namespace aero {

namespace {

constexpr const char* kCatalogVersion = "Shop";
constexpr int kPlanePriceInCoins = 50;

}  // namespace

std::string PlaneCatalogJson(const PlaneDataList& planes) {
    // ordered_json keeps members in insertion order; the plain json type would sort them.
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const ListOrderByPower& entry : planes.listOrderByPowers) {
        nlohmann::ordered_json item;
        // Every entry must hold a plane, as data is read without a check.
        item["ItemId"] = entry.data->id;
        item["ItemClass"] = "";
        item["CatalogVersion"] = kCatalogVersion;
        item["DisplayName"] = entry.data->planeName;
        item["Description"] = entry.data->extraInfo;
        // The nested braces form an object with one member, {"CN":50}, not an array.
        item["VirtualCurrencyPrices"] = nlohmann::ordered_json{{"CN", kPlanePriceInCoins}};
        items.push_back(std::move(item));
    }
    nlohmann::ordered_json root;
    root["CatalogVersion"] = kCatalogVersion;
    // An empty plane list gives an empty array here, not null, because items was created as an
    // array.
    root["Catalog"] = std::move(items);
    root["DropTables"] = nlohmann::ordered_json::array();
    return root.dump();
}

void PlaneDataList::createJson() {
    const std::string path = DataFolder::Path().string() + "/ShopCatalog.json";
    std::string error;
    if (!DataFolder::WriteTextFileAtomic(path, PlaneCatalogJson(*this), &error)) {
        throw std::runtime_error(error);
    }
    Log::Info("Json stored to : " + path);
}

}  // namespace aero
