#include <gmock/gmock.h>

#include <optional>

#include "goal_scene.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GoalPanelTest : public GoalSceneTest {
  protected:
    void SetUp() override {
        GoalSceneTest::SetUp();
        SetGoals({{5, 60}, {10, 120}, {15, 3725}});
    }
};

TEST_F(GoalPanelTest, FirstStartWritesLevelOneAndShowsItsGoalWithoutAPulse) {
    ASSERT_FALSE(settings().HasKey("CurrentLevel"));
    Load();

    EXPECT_EQ(settings().GetInt("CurrentLevel"), 1);
    EXPECT_EQ(settings().GetInt("OldLevel"), 2);
    EXPECT_EQ(goals().CurrentLevel(), 1);
    EXPECT_EQ(goals().currentLevelText->text, "1");
    EXPECT_EQ(goals().enemiesKillText->text, "Destroy 5 enemy aircraft");
    EXPECT_EQ(goals().expectedTimeText->text, "Survive for 00:01:00");
    EXPECT_TRUE(PanelShown());
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(ShieldPulsing());
    EXPECT_THAT(errors, IsEmpty());
}

TEST_F(GoalPanelTest, StoredLevelsPickTheGoalAndPulseTheBadgeOnlyAfterARise) {
    struct Case {
        std::optional<int> current, old;
        int level;
        bool pulse;
        const char* kills;
        const char* time;
    };
    const Case cases[] = {
        {2, 1, 2, true, "Destroy 10 enemy aircraft", "Survive for 00:02:00"},
        {2, 2, 2, false, "Destroy 10 enemy aircraft", "Survive for 00:02:00"},
        {3, 2, 3, true, "Destroy 15 enemy aircraft", "Survive for 01:02:05"},
        {1, 2, 1, false, "Destroy 5 enemy aircraft", "Survive for 00:01:00"},
        // Either key missing starts over at level 1.
        {3, std::nullopt, 1, false, "Destroy 5 enemy aircraft", "Survive for 00:01:00"},
        {std::nullopt, 1, 1, false, "Destroy 5 enemy aircraft", "Survive for 00:01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "stored CurrentLevel " << c.current.value_or(-1)
                                          << ", OldLevel " << c.old.value_or(-1));
        settings().DeleteAll();
        if (c.current) {
            settings().SetInt("CurrentLevel", *c.current);
        }
        if (c.old) {
            settings().SetInt("OldLevel", *c.old);
        }
        Load();
        EXPECT_EQ(goals().CurrentLevel(), c.level);
        EXPECT_EQ(goals().currentLevelText->text, std::to_string(c.level));
        EXPECT_EQ(goals().enemiesKillText->text, c.kills);
        EXPECT_EQ(goals().expectedTimeText->text, c.time);
        EXPECT_EQ(ShieldPulsing(), c.pulse);
        EXPECT_TRUE(PanelShown());
        if (!c.current || !c.old) {
            EXPECT_EQ(settings().GetInt("CurrentLevel"), 1);
            EXPECT_EQ(settings().GetInt("OldLevel"), 2);
        }
    }
}

TEST_F(GoalPanelTest, ThePulseGrowsTheBadgeByATenthOfItsSizeTwiceAndEndsAtRest) {
    StoreLevels(2, 1);
    Load();
    const Transform& badge = goals().levelShield->transform();
    const double start = clock;

    At(start + 2.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.2f, 1e-5);
    EXPECT_NEAR(badge.LocalScale().y, 1.2f, 1e-5);
    At(start + 3.0);
    EXPECT_GT(badge.LocalScale().x, 1.f);
    EXPECT_LT(badge.LocalScale().x, 1.2f);
    At(start + 4.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.f, 1e-5);
    EXPECT_FALSE(ShieldPulsing());
}

TEST_F(GoalPanelTest, EachReturnToTheMenuReadsTheLevelAgainAndRestartsAPulseFromRest) {
    Load();
    EXPECT_EQ(goals().CurrentLevel(), 1);
    StoreLevels(2, 1);
    Announce(GameStates::MainMenu);
    EXPECT_EQ(goals().CurrentLevel(), 2);
    EXPECT_EQ(goals().enemiesKillText->text, "Destroy 10 enemy aircraft");

    // Half way up, a second visit to the menu must not pulse from the raised size.
    const Transform& badge = goals().levelShield->transform();
    At(clock + 1.0);
    ASSERT_GT(badge.LocalScale().x, 1.05f);
    Announce(GameStates::MainMenu);
    EXPECT_NEAR(badge.LocalScale().x, 1.f, 1e-5);
    const double restarted = clock;
    At(restarted + 2.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.2f, 1e-5);
    At(restarted + 4.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.f, 1e-5);
}

TEST_F(GoalPanelTest, ALevelWithoutAGoalLogsItHidesThePanelAndShowsNoScoreCard) {
    struct Case {
        const char* name;
        std::vector<Goal> goals;
        int current, old;
    };
    const Case cases[] = {
        {"empty list", {}, 1, 1},
        {"past the last goal", {{5, 60}, {10, 120}}, 3, 3},
        {"damaged level 0", {{5, 60}}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetGoals(c.goals);
        StoreLevels(c.current, c.old);
        errors.clear();
        Load();
        EXPECT_THAT(errors, ElementsAre("CurrentGoal is empty"));
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(goals().currentLevelText->text, std::to_string(c.current));
        EXPECT_FALSE(goals().CurrentGoal().has_value());

        PlayRun(4, 30);
        EXPECT_FALSE(CardShown());
        EXPECT_FALSE(Tweens::IsTweening(goals()));
        EXPECT_EQ(goals().playerEnemiedKillText->text, "0") << "the card was not filled";
    }
}

}  // namespace
}  // namespace aero::test
