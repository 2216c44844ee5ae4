/*
 * Turns the sandbox store's JSON product file into a map from product id to listing. The checks go
 * from the outside in: the file, the whole document, each entry, then each text through Field. The
 * first problem throws, so a caller gets the complete catalog or none.
 */
#include "engine/store/sandbox_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace aero {
namespace {

std::string Field(const nlohmann::json& entry, const char* name, const std::string& fallback,
                  const std::string& where) {
    if (!entry.contains(name)) {
        // An empty fallback marks a required name: a missing "price" throws, while a missing
        // "title" in product "gems" gives "gems".
        if (fallback.empty()) {
            throw std::runtime_error(where + " has no \"" + name + "\"");
        }
        return fallback;
    }
    const nlohmann::json& value = entry.at(name);
    // The fallback covers a missing name only; a "title" that is "" or 5 is still an error.
    if (!value.is_string() || value.get<std::string>().empty()) {
        throw std::runtime_error(where + ": \"" + name + "\" must be a text, not empty");
    }
    return value.get<std::string>();
}

}  // namespace

std::map<std::string, SandboxListing> LoadSandboxCatalog(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        throw std::runtime_error("cannot open the store's products " + file.string());
    }
    // Without exceptions, broken JSON comes back as a discarded value, which is not an object, so
    // the next check reports it.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (!document.is_object()) {
        throw std::runtime_error(file.string() +
                                 " must hold one JSON object of product id -> listing");
    }
    std::map<std::string, SandboxListing> listings;
    for (const auto& [id, entry] : document.items()) {
        const std::string where = file.string() + ": product \"" + id + "\"";
        if (!entry.is_object()) {
            throw std::runtime_error(where + " must be an object");
        }
        SandboxListing listing;
        listing.metadata.localizedPriceString = Field(entry, "price", "", where);
        listing.metadata.isoCurrencyCode = Field(entry, "isoCurrencyCode", "", where);
        listing.metadata.localizedTitle = Field(entry, "title", id, where);
        listing.storeSpecificId = Field(entry, "storeSpecificId", id, where);
        listings.emplace(id, std::move(listing));
    }
    return listings;
}

}  // namespace aero
