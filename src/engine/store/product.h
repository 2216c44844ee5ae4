#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

/// How a product may be bought. Consumables (gem packs) can be bought again and again, each
/// purchase once its predecessor was confirmed to the store.
enum class ProductType {
    Consumable,
};

/// A product as the game asks for it: `id` is the identifier shared by every store,
/// `storeSpecificId` the one registered in this store's console.
struct ProductDefinition {
    std::string id;
    std::string storeSpecificId;
    ProductType type = ProductType::Consumable;
};

/// What the store says about a product, in the player's own currency and language.
struct ProductMetadata {
    /// The price as the store prints it, e.g. "1,99 €".
    std::string localizedPriceString;
    std::string localizedTitle;
    /// ISO 4217, e.g. "EUR".
    std::string isoCurrencyCode;
};

/// The store's signed proof of one purchase: `payload` is base64 of a JSON object with
/// "productId", "transactionId" and "purchasedAt" (unix seconds); `signature` is base64 of the
/// store's Ed25519 signature over the payload's decoded bytes.
struct PurchaseReceipt {
    std::string store;
    std::string payload;
    std::string signature;
};

/// One product of the store's collection. `receipt` and `transactionID` belong to the purchase
/// being reported and are empty otherwise.
struct Product {
    ProductDefinition definition;
    ProductMetadata metadata;
    bool availableToPurchase = false;
    bool hasReceipt = false;
    PurchaseReceipt receipt;
    std::string transactionID;
};

/// The products a store returned at initialization, looked up by identifier.
class ProductCollection {
  public:
    /// The product whose `definition.id` is `id`, else the one whose store-specific id is `id`;
    /// null when the store returned neither.
    Product* WithID(std::string_view id) const;
    const std::vector<std::unique_ptr<Product>>& all() const { return products_; }

    Product& Add(Product product);

  private:
    // Owned one by one: pointers handed to listeners stay valid as products are added.
    std::vector<std::unique_ptr<Product>> products_;
};

}  // namespace aero
