/*
 * Builds the title's settings from JSON text laid over the built-in defaults, and checks the
 * result. LoadTitleSettings reads the file and hands its text to ParseTitleSettings, which fills a
 * default TitleSettings and passes it to ValidateTitleSettings before returning it. Inner helpers
 * name the bad member in their errors and ParseTitleSettings puts the source in front, so a
 * message reads source, member, reason. Settings made in code can go straight to
 * ValidateTitleSettings.
 */
#include "server/title_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "server/store_receipts.h"

namespace aero::server {

namespace {

// An absent key leaves `out` at the value it already has, which is how defaults survive. A key
// that is present with the wrong type, null included for a number or string, throws with the key's
// name in front.
template <typename T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (!j.contains(key)) {
        return;
    }
    try {
        j.at(key).get_to(out);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string(key) + ": " + e.what());
    }
}

void ValidateStore(const TitleSettings& s) {
    // Keys are checked even when no gem products are listed. The decoded bytes are dropped; the
    // call is made for its exception, rethrown as std::runtime_error with the index because
    // std::invalid_argument is not caught further up.
    for (std::size_t i = 0; i < s.storePublicKeys.size(); ++i) {
        try {
            DecodeStorePublicKey(s.storePublicKeys[i]);
        } catch (const std::invalid_argument& e) {
            throw std::runtime_error("storePublicKeys[" + std::to_string(i) + "]: " + e.what());
        }
    }
    if (s.gemProducts.empty()) {
        return;
    }
    auto gems = s.currencies.find(kGemCurrency);
    if (gems == s.currencies.end()) {
        throw std::runtime_error(std::string("gemProducts are listed but the currency \"") +
                                 kGemCurrency + "\" is not");
    }
    for (const auto& [product, amount] : s.gemProducts) {
        // The same rule IdMember applies to a receipt's productId; an id outside it could never be
        // matched by a receipt.
        bool printable = !product.empty() && product.size() <= 128;
        for (char c : product) {
            printable = printable && c > 0x20 && c < 0x7F;
        }
        if (!printable) {
            throw std::runtime_error("gemProducts: the product id \"" + product.substr(0, 64) +
                                     "\" is not 1 to 128 printable characters");
        }
        // With the default GM cap of 10000, a pack of 10000 passes and one of 10001 is refused. A
        // cap of 0 leaves no valid amount.
        if (amount < 1 || amount > gems->second.grantCap) {
            throw std::runtime_error("gemProducts: \"" + product + "\" grants " +
                                     std::to_string(amount) + " gems; it must be 1 to the " +
                                     kGemCurrency + " grantCap (" +
                                     std::to_string(gems->second.grantCap) + ")");
        }
    }
}

}  // namespace

void ValidateTitleSettings(const TitleSettings& s) {
    for (const auto& [code, c] : s.currencies) {
        if (code.empty() || code.size() > 8 || c.startingBalance < 0 || c.grantCap < 0) {
            throw std::runtime_error("currency \"" + code + "\" is invalid");
        }
    }
    if (s.tokenLifetimeSeconds <= 0 || s.idempotencyKeySeconds <= 0 || s.sweepSeconds <= 0 ||
        s.tokenRatePerSecond <= 0 || s.addressRatePerSecond <= 0 || s.burst < 1 ||
        s.maxLeaderboardRows < 1 || s.statisticPostCap < 1) {
        throw std::runtime_error("a lifetime, rate, cap or row count is not positive");
    }
    if (s.maxLeaderboardRows > 1000) {
        throw std::runtime_error("maxLeaderboardRows is above 1000");
    }
    // Zero is allowed here, unlike in the group of limits above that must be positive.
    if (s.adCoinDailyCap < 0) {
        throw std::runtime_error("adCoinDailyCap is negative");
    }
    ValidateStore(s);
}

TitleSettings ParseTitleSettings(const std::string& text, const std::string& source) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        throw std::runtime_error(source + ": not a JSON object");
    }
    TitleSettings s;
    try {
        if (j.contains("currencies")) {
            // A "currencies" member replaces the whole default map: a file listing only CN has no
            // GM. Each listed currency also starts from CurrencySettings, so leaving out its
            // grantCap gives 0, not the built-in 100000.
            s.currencies.clear();
            for (const auto& [code, c] : j.at("currencies").items()) {
                CurrencySettings cs;
                Read(c, "startingBalance", cs.startingBalance);
                Read(c, "grantCap", cs.grantCap);
                s.currencies[code] = cs;
            }
        }
        Read(j, "statistic", s.statistic);
        Read(j, "statisticPostCap", s.statisticPostCap);
        Read(j, "defaultCatalog", s.defaultCatalog);
        Read(j, "tokenLifetimeSeconds", s.tokenLifetimeSeconds);
        Read(j, "idempotencyKeySeconds", s.idempotencyKeySeconds);
        Read(j, "sweepSeconds", s.sweepSeconds);
        Read(j, "tokenRatePerSecond", s.tokenRatePerSecond);
        Read(j, "addressRatePerSecond", s.addressRatePerSecond);
        Read(j, "burst", s.burst);
        Read(j, "maxLeaderboardRows", s.maxLeaderboardRows);
        Read(j, "storePublicKeys", s.storePublicKeys);
        Read(j, "gemProducts", s.gemProducts);
        Read(j, "adCoinDailyCap", s.adCoinDailyCap);
        // Runs inside the try so that a failed check also gets the source name in front.
        ValidateTitleSettings(s);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(source + ": " + e.what());
    } catch (const std::runtime_error& e) {
        throw std::runtime_error(source + ": " + e.what());
    }
    return s;
}

TitleSettings LoadTitleSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read title settings " + path);
    }
    std::stringstream text;
    // An empty file leaves the text empty, and ParseTitleSettings then reports it as not a JSON
    // object.
    text << in.rdbuf();
    return ParseTitleSettings(text.str(), path);
}

}  // namespace aero::server
