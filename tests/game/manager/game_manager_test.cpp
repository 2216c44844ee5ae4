#include <gmock/gmock.h>

#include "game/flow/game_flow_fixture.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

TEST_F(GameFlowTest, StartsInMainMenuWithTheStartScreenAndTheLogOff) {
    EXPECT_EQ(manager().gameStates, GameStates::MainMenu);
    EXPECT_THAT(startupStates, ElementsAre("MainMenu"));
    EXPECT_TRUE(Showing(CanvasID::STARTMENU));
    EXPECT_FALSE(Showing(CanvasID::ENDSCREEN));
    EXPECT_FALSE(Log::Enabled());
}

TEST_F(GameFlowTest, AWholeRunStoresTimesShowsTheEndScreenAndZeroesOnReturn) {
    ClearTheSkies();  // the run must last its 90 s
    Seconds(10);
    manager().ChangeState(GameStates::GameStarted);
    const float start = run().startTime;
    EXPECT_NEAR(start, 10.0 + 2.0 / 60, 1e-4);
    run().SetCoins(1);
    run().SetCoins(1);
    run().SetCoins(1);
    run().enemyKilled = 2;
    Seconds(90);
    manager().ChangeState(GameStates::GameEnded);
    EXPECT_NEAR(run().timeSpent(), 90.0, 1e-3);
    EXPECT_TRUE(Showing(CanvasID::ENDSCREEN));
    EXPECT_EQ(run().xp(), 12) << "(1.5 + 1) × 5 = 12.5 rounds to even";

    std::vector<int> coinTotals;
    events().OnCoinUpdate.AddListener(nullptr, [&](int total) { coinTotals.push_back(total); });
    manager().ChangeState(GameStates::MainMenu);
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded", "MainMenu"));
    EXPECT_THAT(coinTotals, ElementsAre(0));
    EXPECT_EQ(run().coinCollected, 0);
    EXPECT_EQ(run().enemyKilled, 0);
    EXPECT_EQ(run().endTime, 0.f);
}

TEST_F(GameFlowTest, ListenersOfAStateChangeStillSeeThePreviousStartTime) {
    run().startTime = 3.f;
    float seen = -1.f;
    events().OnGameStateChange.AddListener(nullptr, [&](GameStates) { seen = run().startTime; });
    Seconds(2);
    manager().ChangeState(GameStates::GameStarted);
    EXPECT_EQ(seen, 3.f);
    EXPECT_GT(run().startTime, 2.f);
}

TEST_F(GameFlowTest, ChangingToTheCurrentStateDoesNothing) {
    manager().ChangeState(GameStates::GameStarted);
    const float start = run().startTime;
    Seconds(1);
    manager().ChangeState(GameStates::GameStarted);
    EXPECT_THAT(states, ElementsAre("GameStarted"));
    EXPECT_EQ(run().startTime, start);
}

TEST_F(GameFlowTest, RestartingFromTheEndScreenKeepsTheRecordAndTheScreen) {
    manager().ChangeState(GameStates::GameStarted);
    run().SetCoins(4);
    manager().ChangeState(GameStates::GameEnded);
    Seconds(5);
    manager().ChangeState(GameStates::GameStarted);
    EXPECT_EQ(run().coinCollected, 4);
    EXPECT_NEAR(run().startTime, 5.0 + 2.0 / 60, 1e-4);
    EXPECT_TRUE(Showing(CanvasID::ENDSCREEN));
}

}  // namespace
}  // namespace aero::test
