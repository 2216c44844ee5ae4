// The end screen's settling of a run against the real service on loopback.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "game/backend/backend_fixture.h"
#include "game/flow/gameloop_data.h"
#include "game/screens/end_game_ui.h"

namespace aero::test {
namespace {

class EndGameUIBackendTest : public BackendTest {
  protected:
    /// An end screen over `run`, with no screen or game manager around it.
    EndGameUI& MakeEndScreen() {
        run.gameEvents = &events();
        auto* ui = GameObject::Create("EndGameUI")->AddComponent<EndGameUI>();
        ui->gameEvents = &events();
        ui->gameloopData = &run;
        return *ui;
    }

    GameloopData run;
};

TEST_F(EndGameUIBackendTest, HomeCreditsTheRunsCoinsAndPostsItsExperienceOnlyWhenAboveZero) {
    const struct {
        int kills, coins;
        int granted, posted;  // requests sent
        int coinGain, xpGain;
        std::vector<std::string> flyIns;
    } kRuns[] = {
        // (90 s ÷ 60 + 1) × 5 = 12.5: the even 12 is posted.
        {2, 3, 1, 1, 3, 12, {"coins", "xp"}},
        {2, 0, 0, 1, 0, 5, {"xp"}},
        {0, 0, 0, 0, 0, 0, {}},
    };
    LaunchAndLogIn();
    EndGameUI& ui = MakeEndScreen();
    std::vector<std::string> flyIns;
    events().OnAnimateCoins.AddListener(nullptr, [&] { flyIns.emplace_back("coins"); });
    events().OnAnimateXp.AddListener(nullptr, [&] { flyIns.emplace_back("xp"); });
    for (const auto& c : kRuns) {
        const int grants = Served("/v1/currency/add");
        const int posts = Served("/v1/statistics/update");
        const int coins = data().coins;
        const int xp = data().xp;
        flyIns.clear();
        run.ZeroAllValues();
        run.SetCoins(c.coins);
        run.enemyKilled = c.kills;
        run.startTime = 10.f;
        run.endTime = 100.f;

        ui.BackToHome();
        // The fly-ins start at once, before any answer.
        EXPECT_EQ(flyIns, c.flyIns) << c.kills << " kills, " << c.coins << " coins";
        Settle();
        EXPECT_EQ(Served("/v1/currency/add") - grants, c.granted) << c.coins << " coins";
        EXPECT_EQ(Served("/v1/statistics/update") - posts, c.posted) << c.kills << " kills";
        EXPECT_EQ(data().coins - coins, c.coinGain) << c.coins << " coins";
        // An accepted post is followed by a board read, which brings the new total.
        EXPECT_EQ(data().xp - xp, c.xpGain) << c.kills << " kills, " << c.coins << " coins";
    }
}

}  // namespace
}  // namespace aero::test
