/*
 * Loads the goal scene with chosen settings and checks the panel, the badge pulse and the settings
 * written back. The stored CurrentLevel picks the goal, and the badge pulses only when it is above
 * OldLevel. Settings and goals must be in place before Load or a return to the main menu, because
 * those are the moments the tests expect them to be read. Time moves only through the fixture's
 * clock, so the pulse can be checked at exact instants.
 */
#include <gmock/gmock.h>

#include <climits>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "goal_scene.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The third goal lasts 3725 s, which is 1 h, 2 min and 5 s, so its text 01:02:05 has a different
// value in hours, minutes and seconds.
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
    // An OldLevel above CurrentLevel is no rise, which keeps the badge still for a new player.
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
    // Only 2 after 1 and 3 after 2 are rises; equal levels and a drop from 2 to 1 leave the badge
    // at rest. With OldLevel missing, even a stored level 3 is given up for level 1.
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
        // Clears what the previous case left, including the keys its Load wrote; otherwise a
        // missing key would not be missing.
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

// The badge goes from scale 1 to 1.2 in two seconds and back to 1 in two more.
TEST_F(GoalPanelTest, ThePulseGrowsTheBadgeByATenthOfItsSizeTwiceAndEndsAtRest) {
    StoreLevels(2, 1);
    Load();
    const Transform& badge = goals().levelShield->transform();
    // At takes absolute clock times, so the instants below are offsets from the moment the scene
    // was loaded.
    const double start = clock;

    At(start + 2.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.2f, 1e-5);
    EXPECT_NEAR(badge.LocalScale().y, 1.2f, 1e-5);
    // Between peak and rest only the range is checked, which leaves the shape of the easing free.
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
    // The settings change after the scene has loaded, so the new level can appear only if the
    // announcement makes the manager read them again.
    StoreLevels(2, 1);
    Announce(GameStates::MainMenu);
    EXPECT_EQ(goals().CurrentLevel(), 2);
    EXPECT_EQ(goals().enemiesKillText->text, "Destroy 10 enemy aircraft");

    // Half way up, a second visit to the menu must not pulse from the raised size.
    const Transform& badge = goals().levelShield->transform();
    At(clock + 1.0);
    // A badge still near rest here would make the restart check below pass without proving
    // anything.
    ASSERT_GT(badge.LocalScale().x, 1.05f);
    Announce(GameStates::MainMenu);
    // The scale must snap back at the announcement itself, before time moves. A pulse that started
    // from 1.1 and added the same 0.2 would peak at 1.3 and settle at 1.1, with the badge growing
    // at each visit.
    EXPECT_NEAR(badge.LocalScale().x, 1.f, 1e-5);
    const double restarted = clock;
    At(restarted + 2.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.2f, 1e-5);
    At(restarted + 4.0);
    EXPECT_NEAR(badge.LocalScale().x, 1.f, 1e-5);
}

TEST_F(GoalPanelTest, AnEmptyGoalListLogsItHidesThePanelAndShowsNoScoreCard) {
    SetGoals({});
    StoreLevels(1, 1);
    // Drops anything logged during setup, so that the list below holds just what Load reports.
    errors.clear();
    Load();
    EXPECT_THAT(errors, ElementsAre("CurrentGoal is empty"));
    EXPECT_FALSE(PanelShown());
    // The level number does not depend on a goal, so it is filled in even though the panel is
    // hidden.
    EXPECT_EQ(goals().currentLevelText->text, "1");
    EXPECT_FALSE(goals().CurrentGoal().has_value());

    // Ending a run would normally bring up the score card; without a goal there must be neither a
    // card nor a running tween on the manager.
    PlayRun(4, 30);
    EXPECT_FALSE(CardShown());
    EXPECT_FALSE(Tweens::IsTweening(goals()));
    EXPECT_EQ(goals().playerEnemiedKillText->text, "0") << "the card was not filled";
}

TEST_F(GoalPanelTest, AStoredLevelWithoutAGoalIsRepairedOnceToTheNearestLevel) {
    using Stored = std::variant<int, float, std::string>;
    struct Case {
        Stored current, old;
        int level, oldAfter;
        const char* error;
    };
    // Numbers are clamped to the levels 1 to 3: -5 gives 1 and INT_MAX gives 3. A CurrentLevel of
    // another type falls back to 1 even if it reads as 2, while a bad OldLevel leaves a good
    // CurrentLevel alone. OldLevel ends up equal to the level in each case, so a repair never
    // looks like a rise.
    const Case cases[] = {
        {0, 0, 1, 1, "stored CurrentLevel 0 has no goal (levels 1 to 3); repaired to level 1"},
        {-5, 2, 1, 1, "stored CurrentLevel -5 has no goal (levels 1 to 3); repaired to level 1"},
        {INT_MAX, 2, 3, 3,
         "stored CurrentLevel 2147483647 has no goal (levels 1 to 3); repaired to level 3"},
        // Past the last goal, the last goal plays again.
        {4, 3, 3, 3, "stored CurrentLevel 4 has no goal (levels 1 to 3); repaired to level 3"},
        {std::string("2"), 1, 1, 1,
         "stored CurrentLevel is not a whole number; repaired to level 1"},
        {2.f, 1, 1, 1, "stored CurrentLevel is not a whole number; repaired to level 1"},
        {2, std::string("1"), 2, 2, "stored OldLevel is not a whole number; repaired to level 2"},
    };
    // Writes the value under its own type, because the type of the stored entry is what several
    // cases are about.
    const auto store = [&](const char* key, const Stored& value) {
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // The branches must be constexpr: the lambda is compiled once per type, and a
                // plain if would also have to compile SetInt with a string.
                if constexpr (std::is_same_v<T, int>) {
                    settings().SetInt(key, v);
                } else if constexpr (std::is_same_v<T, float>) {
                    settings().SetFloat(key, v);
                } else {
                    settings().SetString(key, v);
                }
            },
            value);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        settings().DeleteAll();
        store("CurrentLevel", c.current);
        store("OldLevel", c.old);
        errors.clear();
        Load();
        // Exactly one message is allowed, even for the case where both stored levels are 0.
        EXPECT_THAT(errors, ElementsAre(c.error));
        EXPECT_EQ(goals().CurrentLevel(), c.level);
        EXPECT_EQ(goals().currentLevelText->text, std::to_string(c.level));
        EXPECT_TRUE(PanelShown());
        EXPECT_FALSE(ShieldPulsing());
        EXPECT_EQ(settings().FindInt("CurrentLevel"), c.level);
        EXPECT_EQ(settings().FindInt("OldLevel"), c.oldAfter);

        // Repaired for good: the next launch finds a sound level.
        errors.clear();
        Load();
        EXPECT_THAT(errors, IsEmpty());
        EXPECT_EQ(goals().CurrentLevel(), c.level);
    }
}

}  // namespace
}  // namespace aero::test
