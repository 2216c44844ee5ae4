#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/messages.h"

// Checking a store's receipt: the signature by a trusted store key and the purchase it proves.
// Whether the purchase was already credited is the database's part (economy.cpp).
namespace aero::server {

/// Decodes base64 (the original alphabet, with padding); none when the text is not exactly that.
std::optional<std::string> DecodeBase64(std::string_view text);

/// The bytes of a base64 Ed25519 public key; throws std::invalid_argument when it is not one.
std::string DecodeStorePublicKey(const std::string& base64);

/// The purchase a receipt proves, read from its signed payload.
struct StorePurchase {
    std::string productId;
    std::string transactionId;
    std::int64_t purchasedAt = 0;
};

/// Holds the trusted keys, decoded once.
class ReceiptVerifier {
  public:
    /// Throws std::invalid_argument naming a key that is not a base64 Ed25519 public key.
    explicit ReceiptVerifier(const std::vector<std::string>& publicKeys);

    /// The purchase of a receipt signed by one of the keys; throws Refusal (ReceiptInvalid)
    /// when the receipt is malformed or its signature is not one of theirs.
    StorePurchase Verify(const protocol::StoreReceipt& receipt) const;

  private:
    std::vector<std::string> keys_;
};

}  // namespace aero::server
