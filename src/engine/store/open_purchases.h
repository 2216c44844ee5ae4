#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/store/product.h"

namespace aero {

/// A purchase the player paid for that the game has not yet confirmed.
struct OpenPurchase {
    std::string productId;
    std::string transactionId;
    PurchaseReceipt receipt;
};

/// The sandbox store's open purchases, kept in a file (owner-only, written atomically) so that a
/// purchase the game left pending, or never heard of before it quit, is reported at the next
/// start, as real stores do.
class OpenPurchases {
  public:
    /// Reads `file`; a missing file holds none. A damaged one is logged as an error and moved to
    /// "<file>.corrupt", so nothing in it is lost, and the store starts with none.
    explicit OpenPurchases(std::filesystem::path file);

    const std::vector<OpenPurchase>& all() const { return purchases_; }
    /// Whether a purchase of `productId` is open.
    bool HasProduct(const std::string& productId) const;
    /// Adds and saves; false (logged) when the file cannot be written, and nothing is added.
    bool Add(OpenPurchase purchase);
    /// Removes and saves; false when `transactionId` is not open.
    bool Remove(const std::string& transactionId);

  private:
    bool Save(const std::vector<OpenPurchase>& purchases) const;

    std::filesystem::path file_;
    std::vector<OpenPurchase> purchases_;
};

}  // namespace aero
