#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "protocol/messages.h"

namespace aero::server::testing {

/// Base64 in the original alphabet, with padding, as stores write receipts.
std::string Base64(std::string_view bytes);

/// An Ed25519 key pair made for one test, signing receipts as a store does.
class TestStoreKeys {
  public:
    TestStoreKeys();
    /// The public key as the title settings list it.
    std::string PublicKey() const;
    /// A receipt whose signature covers exactly `payloadJson`.
    protocol::StoreReceipt Sign(const std::string& payloadJson) const;
    /// A well-formed receipt of one purchase.
    protocol::StoreReceipt Receipt(const std::string& productId, const std::string& transactionId,
                                   std::int64_t purchasedAt = 1'700'000'000) const;

  private:
    std::string publicKey_;
    std::string secretKey_;
};

}  // namespace aero::server::testing
