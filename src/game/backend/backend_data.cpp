/*
 * Builds leaderboard rows together with their flag picture and decides whether a cached name
 * counts as set.
 */
#include "game/backend/backend_data.h"

#include <cctype>
#include <utility>

#include "engine/ui/resources.h"
#include "engine/ui/utf8.h"

namespace aero {

LeaderboardDataRow::LeaderboardDataRow(int entryRank, std::string name, int value,
                                       const std::string& countryCode, bool playerEntry)
    : rank(entryRank), username(std::move(name)), score(value), isPlayer(playerEntry) {
    std::string path = "Flags/";
    for (const char c : countryCode) {
        // tolower is defined only for unsigned char values and EOF, so a char that may be negative
        // is cast first.
        path += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    flagSprite = Resources::LoadSprite(path);
}

bool BackendData::hasDisplayName() const {
    return detail::CountCodePoints(displayName) > 2;
}

}  // namespace aero
