/*
 * Checks the header that shows coins, gems and experience: when it is visible, and how its numbers
 * count up to new values. The tests write the new balances straight into the profile asset and
 * then raise a backend event, which is what makes the display read them. Time is advanced by the
 * base fixture, so a count can be caught halfway.
 */
#include "game/screens/stats_ui.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/backend/backend_assets.h"
#include "game/backend/backend_manager.h"
#include "game/flow/game_flow_fixture.h"

namespace aero::test {
namespace {

class StatsUITest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        stats = engine.FindObjectOfType<StatsUI>(true);
        ASSERT_NE(stats, nullptr);
        ASSERT_TRUE(stats->header);
    }
    bool HeaderShowing() { return stats->header->ActiveInHierarchy(); }
    // Returned by reference, so a test's writes land in the asset's own data.
    BackendData& profile() { return engine.Asset<BackendAssets>().backendData; }
    BackendManager& backend() { return *BackendManager::instance; }
    // Reads the texts rather than the fields, since during a count the two differ; std::stoi
    // throws if a text does not start with a number.
    std::array<int, 3> Shown() {
        return {std::stoi(stats->coinValueText->text), std::stoi(stats->gemValueText->text),
                std::stoi(stats->xpValueText->text)};
    }

    StatsUI* stats = nullptr;
};

TEST_F(StatsUITest, TheHeaderShowsOnTheMenusAndHidesDuringARun) {
    EXPECT_TRUE(HeaderShowing()) << "at launch, in the main menu";
    const struct {
        GameStates state;
        bool showing;
    } kSteps[] = {{GameStates::GameStarted, false},
                  {GameStates::GameEnded, true},
                  {GameStates::GameStarted, false},
                  {GameStates::GameEnded, true},
                  {GameStates::MainMenu, true}};
    for (const auto& step : kSteps) {
        manager().ChangeState(step.state);
        Frames(1);
        EXPECT_EQ(HeaderShowing(), step.showing) << ToString(step.state);
    }
}

TEST_F(StatsUITest, EachNoticeCountsFromTheLastTargetToTheNewValueOver12Seconds) {
    // Checked up front because backend() dereferences the instance.
    ASSERT_NE(BackendManager::instance.Get(), nullptr);
    const struct {
        const char* notice;
        int coins, gems, xp;
        std::array<int, 3> from;
    } kNotices[] = {
        {"balances after login", 250, 40, 0, {0, 0, 0}},
        {"a gem purchase", 250, 55, 0, {250, 40, 0}},
        {"the board's answer", 250, 55, 1234, {250, 55, 0}},
    };
    // The rows share one display and must run in order: each row's from is the target of the row
    // before, as with gems going 0 to 40, then 40 to 55.
    for (const auto& c : kNotices) {
        profile().coins = c.coins;
        profile().gems = c.gems;
        profile().xp = c.xp;
        // Experience changes in the last row alone, 0 to 1234, so that row raises the leaderboard
        // event and the other two raise the currency event.
        if (c.xp != c.from[2]) {
            backend().OnLeaderboardSuccess.Invoke();
        } else {
            backend().OnVirtualCurrencyUpdate.Invoke();
        }
        const std::array<int, 3> to = {c.coins, c.gems, c.xp};
        Seconds(0.6);
        const std::array<int, 3> midway = Shown();
        for (int i = 0; i < 3; ++i) {
            if (to[i] == c.from[i]) {
                EXPECT_EQ(midway[i], to[i]) << c.notice << ": an unchanged value holds, " << i;
            } else {
                // Strict bounds on both sides: a value that jumped at once or never moved would
                // fail.
                EXPECT_GT(midway[i], c.from[i]) << c.notice << ": counting, " << i;
                EXPECT_LT(midway[i], to[i]) << c.notice << ": counting, " << i;
            }
        }
        // 0.6 + 0.62 = 1.22 seconds since the event, by which time the count must have landed
        // exactly on its target.
        Seconds(0.62);
        EXPECT_EQ(Shown(), to) << c.notice;
        EXPECT_EQ((std::array<int, 3>{stats->coins, stats->gems, stats->xp}), to) << c.notice;
    }
}

}  // namespace
}  // namespace aero::test
