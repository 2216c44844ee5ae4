/*
 * Turns a signed store receipt into the purchase it proves. Verify decodes payload and signature
 * from base64, checks the signature over the decoded payload bytes against the trusted keys, and
 * only then parses those same bytes as JSON, so no field of an unsigned payload is read. A bad
 * receipt ends in a Refusal, while a bad key ends in std::invalid_argument as the verifier is
 * built.
 */
#include "server/store_receipts.h"

#include <sodium.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "server/refusal.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

constexpr std::size_t kMaxIdLength = 128;

[[noreturn]] void Malformed(const std::string& what) {
    throw Refusal(ErrorCode::ReceiptInvalid, "The store receipt is malformed: " + what + ".");
}

bool PrintableId(const std::string& id) {
    if (id.empty() || id.size() > kMaxIdLength) {
        return false;
    }
    for (char c : id) {
        // Space is refused too. Where char is signed, bytes from 0x80 up are negative and fail the
        // first comparison; where it is unsigned, they fail the second.
        if (c <= 0x20 || c >= 0x7F) {
            return false;
        }
    }
    return true;
}

std::string IdMember(const nlohmann::json& payload, const char* key) {
    auto it = payload.find(key);
    if (it == payload.end() || !it->is_string() || !PrintableId(it->get<std::string>())) {
        Malformed(std::string("its \"") + key + "\" is not 1 to " + std::to_string(kMaxIdLength) +
                  " printable characters");
    }
    return it->get<std::string>();
}

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
    // Three bytes for every four characters plus three spare: the 88 characters of a signature get
    // 69 bytes of room for its 64.
    std::string bytes(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    // Given an end pointer, libsodium stops at the first character outside the alphabet and still
    // reports success, so only the comparison with the end of the text rejects a trailing newline
    // or other leftovers.
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        return std::nullopt;
    }
    bytes.resize(length);
    return bytes;
}

std::string DecodeStorePublicKey(const std::string& base64) {
    std::optional<std::string> key = DecodeBase64(base64);
    if (!key || key->size() != crypto_sign_PUBLICKEYBYTES) {
        throw std::invalid_argument("\"" + base64.substr(0, 64) +
                                    "\" is not a base64 Ed25519 public key (32 bytes)");
    }
    return *key;
}

ReceiptVerifier::ReceiptVerifier(const std::vector<std::string>& publicKeys) {
    for (const std::string& key : publicKeys) {
        keys_.push_back(DecodeStorePublicKey(key));
    }
}

StorePurchase ReceiptVerifier::Verify(const protocol::StoreReceipt& receipt) const {
    std::optional<std::string> payload = DecodeBase64(receipt.payload);
    if (!payload || payload->empty()) {
        Malformed("its payload is not base64");
    }
    std::optional<std::string> signature = DecodeBase64(receipt.signature);
    // The verify call takes no signature length and reads a fixed 64 bytes, so a shorter one must
    // not get past here.
    if (!signature || signature->size() != crypto_sign_BYTES) {
        Malformed("its signature is not 64 bytes of base64");
    }
    const auto* message = reinterpret_cast<const unsigned char*>(payload->data());
    const auto* sig = reinterpret_cast<const unsigned char*>(signature->data());
    bool signedByAStore = false;
    // One matching key is enough. With no keys configured the loop never runs and every receipt is
    // refused.
    for (const std::string& key : keys_) {
        if (crypto_sign_verify_detached(sig, message, payload->size(),
                                        reinterpret_cast<const unsigned char*>(key.data())) == 0) {
            signedByAStore = true;
            break;
        }
    }
    if (!signedByAStore) {
        throw Refusal(ErrorCode::ReceiptInvalid,
                      "The store receipt signature is not valid: no trusted store signed it.");
    }
    nlohmann::json j = nlohmann::json::parse(*payload, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Malformed("its payload is not a JSON object");
    }
    StorePurchase purchase;
    purchase.productId = IdMember(j, "productId");
    purchase.transactionId = IdMember(j, "transactionId");
    auto at = j.find("purchasedAt");
    // A value written as 1700000000.0 is a float and is refused. An unsigned number too large for
    // int64 turns negative in the conversion and fails the same test as zero.
    if (at == j.end() || !at->is_number_integer() || at->get<std::int64_t>() <= 0) {
        Malformed("its \"purchasedAt\" is not a positive whole number of seconds");
    }
    purchase.purchasedAt = at->get<std::int64_t>();
    return purchase;
}

}  // namespace aero::server
