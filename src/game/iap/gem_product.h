#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/iap/product_name.h"

namespace aero {

/// One gem pack on sale.
struct GemProduct {
    ProductName productName = ProductName::Gems_20;
    /// The pack's name in the store's console, without the package name.
    std::string productID;
    int gemsAwarded = 0;

    /// The store's identifier of the pack: IAPManager::PackageName followed by `productID`.
    std::string ProductID() const;
};

/// The packs of a gem products file, in file order: a JSON object of full product id -> gems,
/// each id IAPManager::PackageName followed by a ProductName ("com.quellmoor.aerolancet.Gems_20":
/// 20). The server reads the same file to know what each pack is worth. std::runtime_error naming
/// the file and the entry when it cannot be read.
std::vector<GemProduct> LoadGemProducts(const std::filesystem::path& file);

}  // namespace aero
