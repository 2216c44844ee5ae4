/*
 * Makes signed store receipts for tests, using libsodium and a key pair created afresh for each
 * object. Receipt builds the purchase JSON and passes its text to Sign, which signs it and encodes
 * both parts with Base64. A server accepts the result only if its settings list the matching
 * PublicKey.
 */
#include "server/test_store_keys.h"

#include <sodium.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace aero::server::testing {

std::string Base64(std::string_view bytes) {
    // The length macro counts a terminating zero: 32 bytes need 44 characters, so the buffer
    // starts at 45 and is cut back by one.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(),
                      reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    text.resize(text.size() - 1);  // the terminating zero
    return text;
}

TestStoreKeys::TestStoreKeys()
    : publicKey_(crypto_sign_PUBLICKEYBYTES, '\0'), secretKey_(crypto_sign_SECRETKEYBYTES, '\0') {
    // Must run before any key is made. A repeated call returns 1, not a negative value, so several
    // objects can exist in one process.
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium failed to start");
    }
    crypto_sign_keypair(reinterpret_cast<unsigned char*>(publicKey_.data()),
                        reinterpret_cast<unsigned char*>(secretKey_.data()));
}

std::string TestStoreKeys::PublicKey() const {
    return Base64(publicKey_);
}

protocol::StoreReceipt TestStoreKeys::Sign(const std::string& payloadJson) const {
    // The signature has a fixed size, so the buffer is sized first and the length output is passed
    // as null.
    std::string signature(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(signature.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(payloadJson.data()),
                         payloadJson.size(),
                         reinterpret_cast<const unsigned char*>(secretKey_.data()));
    // The signature covers the raw JSON bytes, not their Base64 form, so a verifier has to decode
    // the payload first.
    return {"sandbox", Base64(payloadJson), Base64(signature)};
}

protocol::StoreReceipt TestStoreKeys::Receipt(const std::string& productId,
                                              const std::string& transactionId,
                                              std::int64_t purchasedAt) const {
    nlohmann::json payload = {
        {"productId", productId}, {"transactionId", transactionId}, {"purchasedAt", purchasedAt}};
    return Sign(payload.dump());
}

}  // namespace aero::server::testing
