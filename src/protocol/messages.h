#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/error_code.h"

// The bodies of the service's operations, shared by the service and the game's client. Every
// operation is a POST of one JSON object to its path under /v1 and answers one JSON object, or
// an ErrorAnswer with a 4xx/5xx status.
namespace aero::protocol {

inline constexpr const char* kLoginPath = "/v1/login/custom-id";
inline constexpr const char* kDisplayNamePath = "/v1/profile/display-name";
inline constexpr const char* kRecoveryPath = "/v1/account/recovery";
inline constexpr const char* kLeaderboardPath = "/v1/leaderboard/around-player";
inline constexpr const char* kStatisticsPath = "/v1/statistics/update";
inline constexpr const char* kInventoryPath = "/v1/inventory/get";
inline constexpr const char* kAddCurrencyPath = "/v1/currency/add";
inline constexpr const char* kCatalogPath = "/v1/catalog/items";
inline constexpr const char* kPurchasePath = "/v1/catalog/purchase";
inline constexpr const char* kHealthPath = "/healthz";

/// Header that carries the session token of every call but the login.
inline constexpr const char* kTokenHeader = "X-Session-Token";
/// Optional header of a mutating call: a repeated key returns the first answer.
inline constexpr const char* kIdempotencyHeader = "Idempotency-Key";

/// A request body that is not what the operation takes.
class ProtocolError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Location {
    std::string countryCode;
};

struct Profile {
    std::string displayName;
    std::vector<Location> locations;
};

struct LoginRequest {
    std::string customId;
    bool createAccount = false;
    /// Two letters A–Z from the device's locale; anything else stores no location.
    std::string country;
};

struct LoginAnswer {
    std::string accountId;
    std::string sessionToken;
    bool newlyCreated = false;
    Profile profile;
    /// The account's private e-mail; empty when it has none.
    std::string email;
};

struct DisplayNameRequest {
    std::string displayName;
};

struct DisplayNameAnswer {
    std::string displayName;
};

struct RecoveryRequest {
    std::string email;
    std::string username;
    std::string password;
};

struct RecoveryAnswer {
    std::string username;
};

struct LeaderboardRequest {
    std::string statisticName;
    int maxResults = 10;
};

struct LeaderboardEntry {
    std::string accountId;
    std::int64_t position = 0;
    std::int64_t statValue = 0;
    Profile profile;
};

struct LeaderboardAnswer {
    std::vector<LeaderboardEntry> entries;
};

struct StatisticUpdate {
    std::string statisticName;
    std::int64_t value = 0;
};

struct StatisticsRequest {
    std::vector<StatisticUpdate> statistics;
};

struct StatisticsAnswer {
    /// The statistic's stored value after the update, one per update in request order.
    std::vector<StatisticUpdate> statistics;
};

struct ItemInstance {
    std::string instanceId;
    std::string itemId;
    std::string catalogVersion;
};

struct InventoryAnswer {
    std::vector<ItemInstance> items;
    std::map<std::string, std::int64_t> balances;
};

/// A store's proof of one completed purchase. `payload` is base64 of the JSON object
/// {"productId": …, "transactionId": …, "purchasedAt": unix seconds}; `signature` is base64 of
/// the store's Ed25519 signature (detached) over the payload's decoded bytes.
struct StoreReceipt {
    std::string store;
    std::string payload;
    std::string signature;
};

struct AddCurrencyRequest {
    std::int64_t amount = 0;
    std::string currencyCode;
    /// Why the client grants it ("run", "gem_pack", "rewarded_ad"); kept in the ledger.
    std::string reason;
    /// A gem grant's purchase; absent for coin grants.
    std::optional<StoreReceipt> receipt;
};

struct AddCurrencyAnswer {
    std::string currencyCode;
    std::int64_t balance = 0;
    std::int64_t balanceChange = 0;
};

struct CatalogRequest {
    std::string catalogVersion;
};

struct CatalogItem {
    std::string itemId;
    std::string displayName;
    std::string description;
    std::map<std::string, std::int64_t> prices;
};

struct CatalogAnswer {
    std::string catalogVersion;
    std::vector<CatalogItem> items;
};

struct PurchaseRequest {
    std::string itemId;
    std::int64_t price = 0;
    std::string currencyCode;
    /// Empty: the default catalog.
    std::string catalogVersion;
};

struct PurchaseAnswer {
    std::vector<ItemInstance> items;
    std::string currencyCode;
    std::int64_t balance = 0;
};

void to_json(nlohmann::json& j, const ErrorAnswer& v);
void from_json(const nlohmann::json& j, ErrorAnswer& v);

NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StoreReceipt, store, payload, signature)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Location, countryCode)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Profile, displayName, locations)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LoginAnswer, accountId, sessionToken, newlyCreated, profile,
                                   email)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DisplayNameRequest, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(DisplayNameAnswer, displayName)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RecoveryRequest, email, username, password)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(RecoveryAnswer, username)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LeaderboardEntry, accountId, position, statValue, profile)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(LeaderboardAnswer, entries)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StatisticUpdate, statisticName, value)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StatisticsRequest, statistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(StatisticsAnswer, statistics)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(ItemInstance, instanceId, itemId, catalogVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(InventoryAnswer, items, balances)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(AddCurrencyAnswer, currencyCode, balance, balanceChange)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CatalogRequest, catalogVersion)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CatalogItem, itemId, displayName, description, prices)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(CatalogAnswer, catalogVersion, items)
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(PurchaseAnswer, items, currencyCode, balance)

// Requests with optional members read them by hand.
void to_json(nlohmann::json& j, const LoginRequest& v);
void from_json(const nlohmann::json& j, LoginRequest& v);
void to_json(nlohmann::json& j, const LeaderboardRequest& v);
void from_json(const nlohmann::json& j, LeaderboardRequest& v);
void to_json(nlohmann::json& j, const AddCurrencyRequest& v);
void from_json(const nlohmann::json& j, AddCurrencyRequest& v);
void to_json(nlohmann::json& j, const PurchaseRequest& v);
void from_json(const nlohmann::json& j, PurchaseRequest& v);

/// Parses a request body into T; a body that is not JSON, not an object, or lacks a member or
/// has one of the wrong type throws ProtocolError naming the problem.
template <typename T>
T ParseBody(std::string_view body) {
    nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded()) {
        throw ProtocolError("The request body is not valid JSON.");
    }
    if (!j.is_object()) {
        throw ProtocolError("The request body must be a JSON object.");
    }
    try {
        return j.get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw ProtocolError(std::string("The request body is malformed: ") + e.what());
    }
}

}  // namespace aero::protocol
