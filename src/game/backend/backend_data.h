#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace aero {

/// One row of the leaderboard window as last read.
struct LeaderboardDataRow {
    /// The flag is the picture "Flags/" + the lower-cased code; an empty or unknown code has none.
    LeaderboardDataRow(int entryRank, std::string name, int value, const std::string& countryCode,
                       bool playerEntry);

    int rank = 0;  // from 0 for the leader; screens show rank + 1
    std::string username;
    int score = 0;
    std::shared_ptr<const Sprite> flagSprite;
    bool isPlayer = false;
};

/// The cached player profile, shared by every screen that shows it. Memory only: each launch
/// starts from these defaults.
struct BackendData {
    std::string displayName;
    bool hasEmailPasswordRecovery = false;
    int coins = 0;
    int gems = 0;
    int xp = 0;
    std::vector<LeaderboardDataRow> dataRows;

    /// A name of 3 or more characters (code points); 2 count as none.
    bool hasDisplayName() const;
};

}  // namespace aero
