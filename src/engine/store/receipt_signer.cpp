#include "engine/store/receipt_signer.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>

#include "engine/diag/log.h"
#include "engine/store/sandbox_store_settings.h"

namespace aero {
namespace {

constexpr const char* kSeedFile = "sandbox-store-seed";

void EnsureSodium() {
    if (sodium_init() < 0) {
        throw std::runtime_error("libsodium could not be initialized");
    }
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) {
    EnsureSodium();
    const std::size_t size =
        sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    std::string out(size, '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(size - 1);  // the terminating zero
    return out;
}

std::string Base64Decode(std::string_view text) {
    EnsureSodium();
    std::string out(text.size() / 4 * 3 + 3, '\0');
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                          text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size()) {
        throw std::invalid_argument("not base64 text");
    }
    out.resize(length);
    return out;
}

ReceiptSigner ReceiptSigner::FromSeed(std::string_view seedBase64) {
    std::string seed;
    try {
        seed = Base64Decode(seedBase64);
    } catch (const std::invalid_argument&) {
        throw std::invalid_argument("the sandbox store's seed is not base64");
    }
    if (seed.size() != crypto_sign_SEEDBYTES) {
        throw std::invalid_argument("the sandbox store's seed must be 32 bytes, not " +
                                    std::to_string(seed.size()));
    }
    ReceiptSigner signer;
    crypto_sign_seed_keypair(signer.publicKey_.data(), signer.secretKey_.data(),
                             reinterpret_cast<const unsigned char*>(seed.data()));
    sodium_memzero(seed.data(), seed.size());
    return signer;
}

ReceiptSigner ReceiptSigner::Load(const SandboxStoreSettings& settings) {
    if (!settings.seedBase64.empty()) {
        return FromSeed(settings.seedBase64);
    }
    // One maker at a time: the store and the embedded server (on its own thread) may both ask
    // first, and two seeds made at once would leave the server trusting the wrong key.
    static std::mutex making;
    const std::lock_guard<std::mutex> hold(making);
    const std::filesystem::path file = settings.StateFolder() / kSeedFile;
    std::error_code error;
    if (std::filesystem::exists(file, error)) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (!in) {
            throw std::runtime_error("cannot read the sandbox store's seed " + file.string());
        }
        try {
            return FromSeed(Trimmed(text.str()));
        } catch (const std::invalid_argument& bad) {
            // Written without a sync (below), so a crash may have left it short: kept aside, and
            // a new one made.
            std::filesystem::path aside = file;
            aside += ".corrupt";
            std::filesystem::rename(file, aside, error);
            Log::Error(file.string() + ": " + bad.what() + "; kept as " + aside.string() +
                       ", a new seed is made");
        }
    }
    EnsureSodium();
    std::string seed(crypto_sign_SEEDBYTES, '\0');
    randombytes_buf(seed.data(), seed.size());
    const std::string encoded = Base64Encode(seed) + "\n";
    sodium_memzero(seed.data(), seed.size());
    // Created exclusively and owner-only, and not synced: the first request of a first launch
    // waits for it, and a sync costs up to half a second on a busy disk. A seed a crash loses is
    // made anew; only receipts of purchases made in that moment, already reported, used the old.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST && std::filesystem::exists(file, error)) {
        // Another game on this data folder made it first: theirs is the one.
        return Load(settings);
    }
    if (fd < 0) {
        throw std::runtime_error("cannot make the sandbox store's seed " + file.string() + ": " +
                                 std::strerror(errno));
    }
    const bool written =
        ::write(fd, encoded.data(), encoded.size()) == static_cast<ssize_t>(encoded.size());
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        std::filesystem::remove(file, error);
        throw std::runtime_error("cannot write the sandbox store's seed " + file.string());
    }
    return FromSeed(Trimmed(encoded));
}

std::string ReceiptSigner::PublicKeyBase64() const {
    return Base64Encode({reinterpret_cast<const char*>(publicKey_.data()), publicKey_.size()});
}

PurchaseReceipt ReceiptSigner::Sign(std::string_view productId, std::string_view transactionId,
                                    std::int64_t purchasedAt) const {
    const std::string payload = nlohmann::json{
        {"productId", productId},
        {"transactionId", transactionId},
        {"purchasedAt",
         purchasedAt}}.dump();
    std::array<unsigned char, crypto_sign_BYTES> signature{};
    crypto_sign_detached(signature.data(), nullptr,
                         reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                         secretKey_.data());
    return {kStoreName, Base64Encode(payload),
            Base64Encode({reinterpret_cast<const char*>(signature.data()), signature.size()})};
}

}  // namespace aero
