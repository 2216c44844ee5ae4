/*
 * Ends runs with chosen kills, coins and durations, then follows the end screen's timed tally, its
 * sounds and its two cards' buttons. EndRun walks the game through its states, overwrites the
 * finished run's record and shows the screen again, which starts the tally afresh. From there
 * tests advance the time and read scales, fills and texts from the screen's own elements. Fly-ins
 * and state changes are gathered in one list, so their order is checked as well.
 */
#include "game/screens/end_game_ui.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/director/goal_manager.h"
#include "game/flow/game_flow_fixture.h"
#include "game/sound/sound_test_support.h"

namespace aero::test {
namespace {

struct RunCase {
    const char* name;
    int kills;
    int coins;
    float seconds;
    std::array<const char*, 4> shown;  // kills, time, coins, xp once counted
};

// 90 s with 3 coins and 2 kills: (1.5 + 1) × 5 = 12.5, which goes to the even 12.
const RunCase kRuns[] = {
    {"three coins, two kills, 90 s", 2, 3, 90.f, {"2", "00:01:30", "+3", "+12"}},
    {"nothing in 10 s", 0, 0, 10.f, {"0", "00:00:10", "+0", "+0"}},
};

/// The end screen of the game scene over a finished run whose record the test writes.
class EndGameUITest : public GameFlowTest {
  protected:
    void TearDown() override {
        // The screen size is set on the Canvas class, not on this scene, so a size changed by one
        // test would carry over into the next.
        Canvas::SetScreenSize(Canvas::kReferenceResolution.x, Canvas::kReferenceResolution.y);
        GameFlowTest::TearDown();
    }
    void SetUp() override {
        GameFlowTest::SetUp();
        // The true includes inactive objects; the end screen is still hidden at this point.
        ui = engine.FindObjectOfType<EndGameUI>(true);
        ASSERT_NE(ui, nullptr);
        events().OnAnimateCoins.AddListener(nullptr, [this] { heard.emplace_back("coins"); });
        events().OnAnimateXp.AddListener(nullptr, [this] { heard.emplace_back("xp"); });
        events().OnGameStateChange.AddListener(
            nullptr, [this](GameStates state) { heard.emplace_back(ToString(state)); });
    }

    /// Ends a run, writes its record and brings the end screen up again, so it scores that.
    void EndRun(int kills, int coins, float seconds) {
        // Through the menu, which zeroes the record: a run started from the end screen carries on.
        manager().ChangeState(GameStates::MainMenu);
        manager().ChangeState(GameStates::GameStarted);
        manager().ChangeState(GameStates::GameEnded);
        run().SetCoins(coins);
        run().enemyKilled = kills;
        run().startTime = 10.f;
        run().endTime = 10.f + seconds;
        // The change to GameEnded above already showed the screen with the old record; showing it
        // again restarts the tally with the values just written.
        screens().Show(CanvasID::ENDSCREEN);
        // Must come last, since the state changes above have already added their own names.
        heard.clear();
        // The list of played sounds also holds those of earlier runs, so tests look at the
        // increase.
        risesBefore = Rises();
    }

    int Rises() {
        const std::vector<std::string> played = ClipNames(NullBackendOf(engine).Played());
        return static_cast<int>(std::count(played.begin(), played.end(), "ui_rise"));
    }
    std::array<Image*, 5> Rows() {
        return {ui->rowImage_1.Get(), ui->rowImage_2.Get(), ui->rowImage_3.Get(),
                ui->rowImage_4.Get(), ui->rowImage_5.Get()};
    }
    // A row counts as popped once its scale has reached 1; the small margin absorbs float error at
    // the end of the animation.
    int Popped() {
        const auto rows = Rows();
        return static_cast<int>(std::count_if(rows.begin(), rows.end(), [](Image* row) {
            return row->transform().LocalScale().x >= 0.999f;
        }));
    }
    // Four fills against five rows: the closing element pops but has nothing to count.
    int Filled() {
        const std::array<Image*, 4> fills = {ui->fill_1.Get(), ui->fill_2.Get(), ui->fill_3.Get(),
                                             ui->fill_4.Get()};
        return static_cast<int>(std::count_if(
            fills.begin(), fills.end(), [](Image* fill) { return fill->FillAmount() >= 0.999f; }));
    }
    std::array<std::string, 4> Shown() {
        return {ui->playerEnemiedKillText->text, ui->playerTimeTaken->text,
                ui->playerCoinCollectedText->text, ui->playerXPText->text};
    }

    EndGameUI* ui = nullptr;
    std::vector<std::string> heard;
    int risesBefore = 0;
};

TEST_F(EndGameUITest, RowsPopThenCountAndFillOneAfterAnotherOver525Seconds) {
    struct Step {
        // Row n, counted from 0, has popped by 1.25 × n + 0.25 s and is filled at 1.25 × (n + 1)
        // s. At 3.7 the third row has popped (2.75) but not yet filled (3.75), hence 3 popped and
        // 2 filled. The closing element starts at 5 s and makes no sound, so the rises stop at 4.
        double at;  // seconds since the screen came up
        int popped, rises, filled;
    };
    // Each row: 0.25 s pop, ui_rise, then 1 s of count and fill; the closing element pops last.
    const Step kSteps[] = {{0.2, 0, 0, 0},  {0.3, 1, 1, 0}, {1.2, 1, 1, 0}, {1.3, 1, 1, 1},
                           {1.55, 2, 2, 1}, {3.7, 3, 3, 2}, {3.8, 3, 3, 3}, {4.95, 4, 4, 3},
                           {5.05, 4, 4, 4}, {5.2, 4, 4, 4}, {5.3, 5, 4, 4}};
    for (const RunCase& c : kRuns) {
        EndRun(c.kills, c.coins, c.seconds);
        double now = 0;
        for (const Step& step : kSteps) {
            // Seconds takes a duration, so only the time since the previous step is passed.
            Seconds(step.at - now);
            now = step.at;
            EXPECT_EQ(Popped(), step.popped) << c.name << " at " << step.at;
            EXPECT_EQ(Rises() - risesBefore, step.rises) << c.name << " at " << step.at;
            EXPECT_EQ(Filled(), step.filled) << c.name << " at " << step.at;
        }
        EXPECT_EQ(Shown(),
                  (std::array<std::string, 4>{c.shown[0], c.shown[1], c.shown[2], c.shown[3]}))
            << c.name;
    }
}

TEST_F(EndGameUITest, KillsCountAsABareNumberAndCoinsAndXpWithAPlusSign) {
    EndRun(40, 30, 60.f);
    // Halfway through each row's count.
    const struct {
        // A row starts at 1.25 s times its index and counts from 0.25 to 1.25 s after that. Row 2
        // starts at 2.5, so its middle is 2.5 + 0.75 = 3.25. Row 1 is left out because it shows a
        // time.
        double at;
        int row;  // index into Shown()
        bool plus;
        int final;
    } kMidCounts[] = {{0.75, 0, false, 40}, {3.25, 2, true, 30}, {4.5, 3, true, run().xp()}};
    double now = 0;
    for (const auto& mid : kMidCounts) {
        Seconds(mid.at - now);
        now = mid.at;
        const std::string text = Shown()[mid.row];
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.front() == '+', mid.plus) << "row " << mid.row << ": " << text;
        // Skips the plus sign where there is one. A value strictly between 0 and the final one
        // shows that the text is really counting.
        const int value = std::stoi(text.substr(mid.plus ? 1 : 0));
        EXPECT_GT(value, 0) << "row " << mid.row;
        EXPECT_LT(value, mid.final) << "row " << mid.row;
    }
}

TEST_F(EndGameUITest, BackToHomeStartsTheFlyInsOfWhatTheRunEarnedThenGoesHome) {
    // Coins fly in only if some were collected, experience only if it is above zero. Coins alone
    // earn it too: with no kills and 3 coins, (1.5 + 1) × 3 = 7.5 rounds to 8.
    const struct {
        int kills, coins;
        std::vector<std::string> heard;
    } kCases[] = {
        {2, 3, {"coins", "xp", "MainMenu"}},
        {0, 3, {"coins", "xp", "MainMenu"}},
        {2, 0, {"xp", "MainMenu"}},
        {0, 0, {"MainMenu"}},
    };
    for (const auto& c : kCases) {
        EndRun(c.kills, c.coins, 90.f);
        // The tally is still running when the button is pressed; going home does not wait for it.
        Seconds(1);
        ui->backToHomeButton->onClick.Invoke();
        EXPECT_EQ(heard, c.heard) << c.kills << " kills, " << c.coins << " coins";
        EXPECT_TRUE(Showing(CanvasID::STARTMENU));
        EXPECT_FALSE(Showing(CanvasID::ENDSCREEN));
        // The click flag is down again, so the button works for the next run.
        EXPECT_FALSE(ui->isClicked);
        EXPECT_EQ(run().coinCollected, 0) << "the record is zeroed on the way home";
    }
}

TEST_F(EndGameUITest, LeavingTheScreenStopsTheTallyAndItsSounds) {
    EndRun(2, 3, 90.f);
    // In the middle of the first row's count, after its pop and its sound.
    Seconds(0.5);
    ui->backToHomeButton->onClick.Invoke();
    const int rises = Rises();
    // Longer than the whole tally of about 5.25 s, so any sound still scheduled would have played
    // by now.
    Seconds(6);
    EXPECT_EQ(Rises(), rises);
    EXPECT_FALSE(ui->CardSequence().IsActive());
}

TEST_F(EndGameUITest, BothCardsTakeTheirButtonsClicksSideBySideAndStacked) {
    const struct { float width, height; } kWindows[] = {{1280, 720}, {720, 1280}};
    /// The middle of `button` in screen pixels.
    const auto middleOf = [](const Button& button) {
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle of the button.
        const auto corners = RectTransform::Of(button.gameObject())->WorldCorners();
        const Vector2 centre = (corners[0].ToVector2() + corners[2].ToVector2()) * 0.5f;
        return button.gameObject().GetComponentInParent<Canvas>()->CanvasToScreen(centre);
    };
    for (const auto& window : kWindows) {
        Canvas::SetScreenSize(window.width, window.height);
        EndRun(2, 3, 90.f);
        // The click goes through the event system at a screen position instead of invoking
        // onClick, so the layout must really leave the button reachable there.
        Seconds(5.5);  // both cards built
        EventSystem::Current().ClickAt(middleOf(*ui->backToHomeButton));
        Frames(1);
        EXPECT_EQ(heard, (std::vector<std::string>{"coins", "xp", "MainMenu"})) << window.width;

        EndRun(2, 3, 90.f);
        Seconds(5.5);
        const GoalManager* goals = GoalManager::Instance;
        ASSERT_NE(goals, nullptr);
        // The id is copied because the reload destroys this manager, and the pointer must not be
        // used after it.
        const ObjectId before = goals->Id();
        EventSystem::Current().ClickAt(middleOf(*goals->nextGoalButton));
        Frames(3);  // the scene reloads at the end of the frame; its new manager starts
        ASSERT_NE(GoalManager::Instance.Get(), nullptr);
        EXPECT_NE(GoalManager::Instance->Id(), before)
            << window.width << ": the goal card's button";
        // The goal card's button returns to the menu without starting any fly-ins.
        EXPECT_EQ(heard, (std::vector<std::string>{"MainMenu"})) << window.width;
        // The reload replaced the end screen as well, so the old pointer must be renewed before
        // the next window size uses it.
        ui = engine.FindObjectOfType<EndGameUI>(true);
        ASSERT_NE(ui, nullptr);
    }
}

}  // namespace
}  // namespace aero::test
