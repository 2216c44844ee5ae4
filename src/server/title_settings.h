#pragma once

#include <cstdint>
#include <map>
#include <string>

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
};

/// Reads a settings file; throws std::runtime_error naming the file and the bad member.
TitleSettings LoadTitleSettings(const std::string& path);

}  // namespace aero::server
