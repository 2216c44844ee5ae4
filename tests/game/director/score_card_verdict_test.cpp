#include "goal_scene.h"

namespace aero::test {
namespace {

TEST_F(GoalSceneTest, TheScoreCardSaysWhetherTheGoalWasMetBesideEachTargetAndWhatTheButtonDoes) {
    struct Case {
        int level;
        int kills;
        double seconds;
        const char *headline, *killTarget, *timeTarget, *scoreTarget, *button;
    };
    // Level 1: 10 kills in 120 s (goal score 8.333333); level 2, the last: 20 kills in 200 s.
    const Case cases[] = {
        {1, 12, 150, "GOAL MET!", "/ 10", "/ 00:02:00", "/ 8.333333", "NEXT GOAL"},
        {1, 12, 90, "GOAL MISSED", "/ 10", "/ 00:02:00", "/ 8.333333", "REPLAY LEVEL"},
        {1, 9, 150, "GOAL MISSED", "/ 10", "/ 00:02:00", "/ 8.333333", "REPLAY LEVEL"},
        // The last goal met: the level cannot rise, so the button plays it again.
        {2, 25, 210, "GOAL MET!", "/ 20", "/ 00:03:20", "/ 10", "REPLAY LEVEL"},
    };
    SetGoals({{10, 120}, {20, 200}});
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level << ", " << c.kills << " kills in "
                                          << c.seconds << " s");
        StoreLevels(c.level, c.level);
        Load();
        PlayRun(c.kills, c.seconds);
        const ScoreCardVerdict& verdict = goals().verdict;
        EXPECT_EQ(verdict.headline->text, c.headline);
        EXPECT_EQ(verdict.killTarget->text, c.killTarget);
        EXPECT_EQ(verdict.timeTarget->text, c.timeTarget);
        EXPECT_EQ(verdict.scoreTarget->text, c.scoreTarget);
        EXPECT_EQ(verdict.buttonCaption->text, c.button);
        // The card's own values stay as they were.
        EXPECT_EQ(goals().playerEnemiedKillText->text, std::to_string(c.kills));
        // What the button says is what it does.
        const bool rises = std::string(c.button) == "NEXT GOAL";
        Click();
        EXPECT_EQ(settings().GetInt("CurrentLevel"), c.level + (rises ? 1 : 0));
    }
}

}  // namespace
}  // namespace aero::test
