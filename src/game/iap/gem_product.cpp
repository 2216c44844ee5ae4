/*
 * Turns the gem products file into a list of packs, checking each entry and throwing at the first
 * bad one, so a caller gets the whole list or none. Loading cuts the package prefix off each id,
 * and ProductID puts it back for the store.
 */
#include "game/iap/gem_product.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "game/iap/iap_manager.h"

namespace aero {

std::string GemProduct::ProductID() const {
    return IAPManager::PackageName + productID;
}

std::vector<GemProduct> LoadGemProducts(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot open the gem packs " + file.string());
    }
    // Ordered: the packs fill the shop's tiles in the order the file lists them.
    const auto document = nlohmann::ordered_json::parse(in, nullptr, /*allow_exceptions=*/false);
    // With exceptions off, malformed JSON parses to a discarded value, which is not an object, so
    // syntax errors end here too.
    if (!document.is_object()) {
        throw std::runtime_error(file.string() +
                                 " must hold one JSON object of product id -> gems");
    }
    std::vector<GemProduct> packs;
    for (const auto& [id, gems] : document.items()) {
        const std::string where = file.string() + ": \"" + id + "\"";
        const std::string& prefix = IAPManager::PackageName;
        // Searching backwards from position 0 can match only at the very start of the id.
        if (id.rfind(prefix, 0) != 0) {
            throw std::runtime_error(where + " does not start with " + prefix);
        }
        const std::string suffix = id.substr(prefix.size());
        const std::optional<ProductName> name = ParseProductName(suffix);
        if (!name) {
            throw std::runtime_error(where + ": \"" + suffix + "\" is not a gem pack's name");
        }
        // The type test comes first because get throws on a string; 20.0 counts as a float and is
        // refused. The upper bound keeps the later conversion to int exact.
        if (!gems.is_number_integer() || gems.get<long long>() <= 0 ||
            gems.get<long long>() > std::numeric_limits<int>::max()) {
            throw std::runtime_error(where + " must give a whole number of gems above 0");
        }
        packs.push_back({*name, suffix, gems.get<int>()});
    }
    return packs;
}

}  // namespace aero
