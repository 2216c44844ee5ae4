#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/product.h"

namespace aero {

struct SandboxStoreSettings;

/// The sandbox store's Ed25519 key pair (libsodium), which signs every receipt it issues.
class ReceiptSigner {
  public:
    /// The store's name in every receipt it signs.
    static constexpr const char* kStoreName = "SandboxStore";

    /// From a base64 seed (the original alphabet, with padding); std::invalid_argument saying
    /// what is wrong when it is not 32 bytes of base64.
    static ReceiptSigner FromSeed(std::string_view seedBase64);
    /// The configured seed, else the seed file "sandbox-store-seed" in the state folder, made
    /// once and readable by its owner only. std::runtime_error when the file cannot be read or
    /// made, or holds no seed. Any thread, if `settings` was read on the main thread.
    static ReceiptSigner Load(const SandboxStoreSettings& settings);

    /// Base64 of the 32-byte public key, as the server's trusted keys list it.
    std::string PublicKeyBase64() const;
    /// A receipt for one purchase.
    PurchaseReceipt Sign(std::string_view productId, std::string_view transactionId,
                         std::int64_t purchasedAt) const;

  private:
    ReceiptSigner() = default;

    std::array<unsigned char, 32> publicKey_{};
    std::array<unsigned char, 64> secretKey_{};
};

/// Base64 with the original alphabet and padding, through libsodium.
std::string Base64Encode(std::string_view bytes);
/// Throws std::invalid_argument for text that is not such base64.
std::string Base64Decode(std::string_view text);

}  // namespace aero
