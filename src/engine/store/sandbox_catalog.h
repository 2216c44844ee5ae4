#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "engine/store/product.h"

namespace aero {

/// One product the sandbox store's console lists.
struct SandboxListing {
    std::string storeSpecificId;
    ProductMetadata metadata;
};

/// The sandbox store's console: product id -> listing, read from a JSON object such as
/// {"com.example.gems": {"price": "1,99 €", "title": "120 Gems", "isoCurrencyCode": "EUR",
/// "storeSpecificId": "gems_120"}}. "title" and "storeSpecificId" may be left out (the id then
/// stands for both). std::runtime_error naming the file and the entry when it cannot be read.
std::map<std::string, SandboxListing> LoadSandboxCatalog(const std::filesystem::path& file);

}  // namespace aero
