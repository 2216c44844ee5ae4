/*
 * Takes the game through MainMenu, GameStarted and GameEnded and checks what each change does to
 * the run's data, the screens and the listeners. The tests move the state with
 * manager().ChangeState, let game time pass with Seconds, and read the results from run(), Showing
 * and the recorded `states`. They rely on starting in the main menu, which the first test pins
 * down.
 */
#include <gmock/gmock.h>

#include "engine/ui/rect_transform.h"
#include "game/director/goal_manager.h"
#include "game/flow/game_flow_fixture.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

TEST_F(GameFlowTest, StartsInMainMenuWithTheStartScreenAndTheLogOff) {
    EXPECT_EQ(manager().gameStates, GameStates::MainMenu);
    // The change made at startup is recorded apart from `states`, so later tests list just their
    // own changes there.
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
    // The clock already stands two frames of 1/60 s past zero when Seconds(10) begins, so the run
    // starts at about 10.033.
    EXPECT_NEAR(start, 10.0 + 2.0 / 60, 1e-4);
    run().SetCoins(1);
    run().SetCoins(1);
    run().SetCoins(1);
    run().enemyKilled = 2;
    Seconds(90);
    manager().ChangeState(GameStates::GameEnded);
    EXPECT_NEAR(run().timeSpent(), 90.0, 1e-3);
    EXPECT_TRUE(Showing(CanvasID::ENDSCREEN));
    // Rounding half up would give 13.
    EXPECT_EQ(run().xp(), 12) << "(1.5 + 1) × 5 = 12.5 rounds to even";

    std::vector<int> coinTotals;
    // Added after the coins were collected, so the single 0 comes from the return to the menu.
    events().OnCoinUpdate.AddListener(nullptr, [&](int total) { coinTotals.push_back(total); });
    manager().ChangeState(GameStates::MainMenu);
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded", "MainMenu"));
    EXPECT_THAT(coinTotals, ElementsAre(0));
    EXPECT_EQ(run().coinCollected, 0);
    EXPECT_EQ(run().enemyKilled, 0);
    EXPECT_EQ(run().endTime, 0.f);
}

TEST_F(GameFlowTest, ListenersOfAStateChangeStillSeeThePreviousStartTime) {
    // 3 is later than the clock will be at the change, about 2.03, so it can't be mistaken for the
    // new start time. `seen` starts at -1 to reveal a listener that was not called.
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
    // Lets the clock move on, so that a start time written again would differ from `start`.
    Seconds(1);
    manager().ChangeState(GameStates::GameStarted);
    EXPECT_THAT(states, ElementsAre("GameStarted"));
    EXPECT_EQ(run().startTime, start);
}

TEST_F(GameFlowTest, RestartingFromTheEndScreenKeepsTheRecordAndClosesTheScoreCard) {
    manager().ChangeState(GameStates::GameStarted);
    run().SetCoins(4);
    manager().ChangeState(GameStates::GameEnded);
    Seconds(5);
    const RectTransform* card = GoalManager::Instance->scoreCardPanel.Get();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->gameObject().ActiveSelf()) << "the run's end shows the goal's score card";
    // Goes straight from GameEnded to GameStarted. The totals are zeroed on the way through
    // MainMenu, so the 4 coins stay while the start time is renewed.
    manager().ChangeState(GameStates::GameStarted);
    EXPECT_EQ(run().coinCollected, 4);
    EXPECT_NEAR(run().startTime, 5.0 + 2.0 / 60, 1e-4);
    EXPECT_TRUE(Showing(CanvasID::MAINGAME));
    EXPECT_FALSE(Showing(CanvasID::ENDSCREEN));
    EXPECT_FALSE(card->gameObject().ActiveSelf());
    Seconds(6);
    EXPECT_FALSE(card->gameObject().ActiveSelf()) << "the card's build-up was stopped, not paused";
}

TEST_F(GameFlowTest, ARunStartedOverAnyScreenBringsUpTheInGameDisplay) {
    for (const CanvasID showing : {CanvasID::STARTMENU, CanvasID::SHOP, CanvasID::LEADERBOARD,
                                   CanvasID::INVENTORY, CanvasID::ENDSCREEN}) {
        // Does nothing in the first pass, which is already in the menu; later passes come from
        // GameEnded.
        manager().ChangeState(GameStates::MainMenu);
        // Brings up the screen without a state change, so the run starts from MainMenu whatever is
        // on display.
        screens().Show(showing);
        // The way the StartGame action starts a run.
        manager().ChangeState(GameStates::GameStarted);
        EXPECT_TRUE(Showing(CanvasID::MAINGAME)) << "from screen " << static_cast<int>(showing);
        EXPECT_FALSE(Showing(showing)) << "from screen " << static_cast<int>(showing);
        manager().ChangeState(GameStates::GameEnded);
    }
}

}  // namespace
}  // namespace aero::test
