/*
 * Reads up to numberOfRows rows of the leaderboard statistic into the cache and posts new scores
 * to it. An accepted score starts a fresh read, so the cached rows always come from a server
 * answer.
 */
#include "game/backend/backend_client.h"
#include "game/backend/backend_manager.h"

namespace aero {

void BackendManager::GetLeaderboard() {
    Client().GetLeaderboard(leaderboardName, numberOfRows,
                            Call(&BackendManager::GetLeaderboardSuccess),
                            Call(&BackendManager::OnBackendError));
}

void BackendManager::GetLeaderboardSuccess(const protocol::LeaderboardAnswer& result) {
    backendData->dataRows.clear();
    for (const protocol::LeaderboardEntry& entry : result.entries) {
        const bool isPlayer = entry.accountId == loggedInPlayerID;
        // The cached xp changes only when the player's own row is among those returned; otherwise
        // it keeps its last value.
        if (isPlayer) {
            backendData->xp = static_cast<int>(entry.statValue);
        }
        const std::vector<protocol::Location>& locations = entry.profile.locations;
        // The first location decides the flag. The test is needed because front() on an empty
        // vector is undefined.
        const std::string countryCode = locations.empty() ? "" : locations.front().countryCode;
        backendData->dataRows.emplace_back(
            static_cast<int>(entry.position), entry.profile.displayName,
            static_cast<int>(entry.statValue), countryCode, isPlayer);
    }
    OnLeaderboardSuccess.Invoke();
}

void BackendManager::SendLeaderboard(int xp) {
    Client().UpdateStatistic(leaderboardName, xp, Call(&BackendManager::LeaderboardUpdateSuccess),
                             Call(&BackendManager::OnBackendError));
}

void BackendManager::LeaderboardUpdateSuccess(const protocol::StatisticsAnswer&) {
    GetLeaderboard();
}

}  // namespace aero
