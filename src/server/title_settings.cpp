#include "server/title_settings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace aero::server {

namespace {

template <typename T>
void Read(const nlohmann::json& j, const char* key, T& out) {
    if (j.contains(key)) {
        j.at(key).get_to(out);
    }
}

}  // namespace

TitleSettings LoadTitleSettings(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read title settings " + path);
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        throw std::runtime_error(path + ": not a JSON object");
    }
    TitleSettings s;
    try {
        if (j.contains("currencies")) {
            s.currencies.clear();
            for (const auto& [code, c] : j.at("currencies").items()) {
                CurrencySettings cs;
                Read(c, "startingBalance", cs.startingBalance);
                Read(c, "grantCap", cs.grantCap);
                if (code.empty() || code.size() > 8 || cs.startingBalance < 0 || cs.grantCap < 0) {
                    throw std::runtime_error("currency \"" + code + "\" is invalid");
                }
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
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    if (s.tokenLifetimeSeconds <= 0 || s.idempotencyKeySeconds <= 0 || s.sweepSeconds <= 0 ||
        s.tokenRatePerSecond <= 0 || s.addressRatePerSecond <= 0 || s.burst < 1 ||
        s.maxLeaderboardRows < 1 || s.statisticPostCap < 1) {
        throw std::runtime_error(path + ": a lifetime, rate, cap or row count is not positive");
    }
    if (s.maxLeaderboardRows > 1000) {
        throw std::runtime_error(path + ": maxLeaderboardRows is above 1000");
    }
    return s;
}

}  // namespace aero::server
