/*
 * Plays a run to its end, presses the next-goal button and checks what is stored, what is logged
 * and what the reloaded scene shows. The press writes both level keys to the settings file at
 * once; the reload follows over the next two frames, and the new manager picks its goal and badge
 * pulse from those keys.
 */
#include <gmock/gmock.h>

#include "goal_scene.h"

namespace aero::test {
namespace {

using ::testing::Contains;
using ::testing::Not;

class NextGoalTest : public GoalSceneTest {
  protected:
    void SetUp() override {
        GoalSceneTest::SetUp();
        SetGoals({{5, 60}, {10, 120}, {15, 180}});
    }

    /// The levels as a fresh launch would read them from the settings file.
    std::pair<int, int> LevelsOnDisk() const {
        // Opens a second store on the same file, so a value held only in the game's memory does
        // not count; -1 marks a key that was never written.
        const SettingsStore disk(folder / "settings.json");
        return {disk.GetInt("CurrentLevel", -1), disk.GetInt("OldLevel", -1)};
    }
};

TEST_F(NextGoalTest, TheButtonRaisesTheLevelOnlyWhenKillsAndTimeWereReachedThenReloads) {
    struct Case {
        const char* name;
        int level, kills;
        double seconds;
        int newLevel;
        const char* nextGoal;
    };
    // Level 2 asks for 10 kills and 120 s, and reaching both exactly is enough. Level 3 is the
    // last goal, so meeting it leaves the level at 3.
    const Case cases[] = {
        {"both beaten", 2, 12, 150, 3, "Destroy 15 enemy aircraft"},
        {"both exactly reached", 2, 10, 120, 3, "Destroy 15 enemy aircraft"},
        {"score beaten but too short", 2, 12, 90, 2, "Destroy 10 enemy aircraft"},
        {"long enough but too few kills", 2, 9, 150, 2, "Destroy 10 enemy aircraft"},
        {"last goal met", 3, 20, 200, 3, "Destroy 15 enemy aircraft"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreLevels(c.level, c.level);
        Load();
        // The first two cases both rise to level 3, so the first one's message would otherwise
        // satisfy the second.
        infos.clear();
        PlayRun(c.kills, c.seconds);
        const Ref<GoalManager> before = &goals();
        Click();
        // OldLevel takes the level just played: (3, 2) after a rise and (2, 2) without one.
        EXPECT_EQ(LevelsOnDisk(), std::make_pair(c.newLevel, c.level));

        Frame();  // the reload
        Frame();  // the new manager starts
        EXPECT_FALSE(before) << "the scene was reloaded";
        EXPECT_EQ(goals().CurrentLevel(), c.newLevel);
        EXPECT_EQ(goals().enemiesKillText->text, c.nextGoal);
        const bool rose = c.newLevel > c.level;
        EXPECT_EQ(ShieldPulsing(), rose);
        const std::string upgraded = "LEVEL UPGRADED TO :" + std::to_string(c.newLevel);
        if (rose) {
            EXPECT_THAT(infos, Contains(upgraded));
        } else {
            EXPECT_THAT(infos, Not(Contains(upgraded)));
        }
    }
}

TEST_F(NextGoalTest, PressingTwiceAfterARiseStoresTheNewLevelOnce) {
    StoreLevels(1, 1);
    Load();
    PlayRun(6, 70);
    Click();
    // The run still meets the goal of level 1, so a second press that counted would store (3, 2).
    Click();
    EXPECT_EQ(LevelsOnDisk(), std::make_pair(2, 1));
    EXPECT_TRUE(goals().IsClicked());
    Frame();
    Frame();
    EXPECT_EQ(goals().CurrentLevel(), 2);
    EXPECT_TRUE(ShieldPulsing());
}

TEST_F(NextGoalTest, AfterAPressWithoutARiseTheSameGoalReturnsWithoutAPulse) {
    // First start, then a failed run: both keys end up at 1.
    Load();
    // One kill in 10 s misses both targets, so the press replaces the OldLevel of 2 from the first
    // start with 1.
    PlayRun(1, 10);
    Click();
    Frame();
    Frame();
    EXPECT_EQ(LevelsOnDisk(), std::make_pair(1, 1));
    EXPECT_EQ(goals().CurrentLevel(), 1);
    EXPECT_FALSE(ShieldPulsing());
    EXPECT_FALSE(goals().IsClicked());
}

}  // namespace
}  // namespace aero::test
