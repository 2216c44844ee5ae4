/*
 * Checks the experience earned by a run and the running coin total, using plain data objects with
 * no engine.
 */
#include "game/flow/gameloop_data.h"

#include <gmock/gmock.h>

#include <vector>

#include "game/flow/game_events.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

TEST(GameloopData, ExperienceRoundsHalvesToEvenAndIsZeroWithoutCoinsOrKills) {
    struct Case {
        float start, end;
        int coins, kills, xp;
    };
    // The values fit (coins + kills) × (1 + minutes). For 90 s, 5 × 2.5 = 12.5 goes down to 12 and
    // 7 × 2.5 = 17.5 goes up to 18, which tells rounding to even apart from rounding halves up.
    const Case cases[] = {
        {0, 90, 3, 2, 12}, {0, 90, 3, 4, 18}, {0, 600, 0, 0, 0}, {5, 5, 1, 0, 1}, {0, 30, 1, 0, 2},
    };
    for (const Case& c : cases) {
        GameloopData data;
        data.startTime = c.start;
        data.endTime = c.end;
        data.coinCollected = c.coins;
        data.enemyKilled = c.kills;
        EXPECT_EQ(data.xp(), c.xp)
            << c.start << "→" << c.end << " coins " << c.coins << " kills " << c.kills;
    }
}

TEST(GameloopData, SetCoinsAddsAndAnnouncesEvenZero) {
    GameEvents events;
    GameloopData data;
    // SetCoins announces through this pointer, so it is set before the first call. Listeners
    // receive the new total, not the amount added.
    data.gameEvents = &events;
    std::vector<int> totals;
    events.OnCoinUpdate.AddListener(nullptr, [&](int total) { totals.push_back(total); });
    data.SetCoins(2);
    data.SetCoins(0);
    data.SetCoins(1);
    EXPECT_THAT(totals, ElementsAre(2, 2, 3));
}

}  // namespace
}  // namespace aero::test
