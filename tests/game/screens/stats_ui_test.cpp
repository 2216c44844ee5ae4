#include "game/screens/stats_ui.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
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

}  // namespace
}  // namespace aero::test
