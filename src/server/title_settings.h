#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace aero::server {

struct CurrencySettings {
    std::int64_t startingBalance = 0;
    /// The most one grant may add.
    std::int64_t grantCap = 0;
};

/// The title's configuration: built-in defaults, overridden member by member by a JSON file.
struct TitleSettings {
    std::map<std::string, CurrencySettings> currencies = {
        {"CN", {0, 100000}},
        {"GM", {0, 10000}},
    };
    /// Statistics that form leaderboards; each aggregates posted values by sum.
    std::string statistic = "XP";
    /// The most one statistic post may add.
    std::int64_t statisticPostCap = 1000000;
    std::string defaultCatalog = "Shop";
    std::int64_t tokenLifetimeSeconds = 24 * 3600;
    /// How long a request key keeps its first answer; a client retries within seconds, so a
    /// day is ample, and older keys are swept away.
    std::int64_t idempotencyKeySeconds = 24 * 3600;
    /// How often expired sessions and old request keys are swept from the database.
    double sweepSeconds = 60;
    /// Requests per second allowed to one session token and to one client address, with bursts
    /// of `burst` requests.
    double tokenRatePerSecond = 20;
    double addressRatePerSecond = 200;
    double burst = 40;
    int maxLeaderboardRows = 100;
    /// The Ed25519 public keys (32 bytes, base64) of the stores whose receipts a gem grant may
    /// carry. With none, every gem grant is refused.
    std::vector<std::string> storePublicKeys;
    /// The gem packs the stores sell: full product id -> gems one purchase grants.
    std::map<std::string, std::int64_t> gemProducts;
    /// The most coins one account may be granted for rewarded ads in one UTC day.
    std::int64_t adCoinDailyCap = 500;
};

/// The currency the gem packs grant; a grant of it needs a store receipt.
inline constexpr const char* kGemCurrency = "GM";
/// The currency rewarded ads grant.
inline constexpr const char* kCoinCurrency = "CN";
/// The grant reason of a rewarded ad, counted against `adCoinDailyCap`.
inline constexpr const char* kRewardedAdReason = "rewarded_ad";

/// Reads a settings file; throws std::runtime_error naming the file and the bad member.
TitleSettings LoadTitleSettings(const std::string& path);

/// Reads settings from a file's text; `source` names it in errors.
TitleSettings ParseTitleSettings(const std::string& text, const std::string& source);

/// Checks settings however they were made (a file, or the embedded backend's code); throws
/// std::runtime_error naming the bad member.
void ValidateTitleSettings(const TitleSettings& settings);

}  // namespace aero::server
