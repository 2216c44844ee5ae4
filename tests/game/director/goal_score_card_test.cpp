/*
 * Checks the score card that follows a run: its texts, its fill fractions against the goal, and
 * the timed sequence that reveals it. Each test plays runs through PlayRun, whose closing
 * announcement computes the fills and builds the sequence at once, so right after it the texts are
 * final while the bars still stand at 0. The tests then move the clock with At to sample the
 * sequence at exact moments. The full build-up takes 5.1 s: seven pops of 0.3 s and three bar
 * fills of 1 s, one after another.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <set>

#include "goal_scene.h"

namespace aero::test {
namespace {

using ::testing::Contains;

class GoalScoreCardTest : public GoalSceneTest {
  protected:
    // The base SetUp registers the scene that Load asks for, so it runs first, and the goal is set
    // before the scene builds its interface from the goal list.
    void SetUp() override {
        GoalSceneTest::SetUp();
        SetGoals({{10, 120}});
        Load();
    }
};

TEST_F(GoalScoreCardTest, FillsTextsAndBarsFollowTheRunAgainstTheGoal) {
    struct Case {
        int kills;
        double seconds;
        float killFill, timeFill, scoreFill;
        // The score text carries up to seven significant digits: 1200 ÷ 90 shows as 13.33333 and
        // 500 ÷ 120 as 4.166667.
        const char *killText, *timeText, *scoreText;
    };
    // Goal score 1000 ÷ 120 ≈ 8.333; run score = kills × 100 ÷ seconds.
    const Case cases[] = {
        {12, 150, 1.2f, 1.f, 0.96f, "12", "00:02:30", "8"},
        {12, 90, 1.2f, 0.75f, 1.6f, "12", "00:01:30", "13.33333"},
        {5, 120, 0.5f, 1.f, 0.5f, "5", "00:02:00", "4.166667"},
        {0, 45, 0.f, 0.375f, 0.f, "0", "00:00:45", "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.kills << " kills in " << c.seconds << " s");
        PlayRun(c.kills, c.seconds);
        // The bars of the previous case start over.
        EXPECT_EQ(goals().playerEnemyKillBar->FillAmount(), 0.f);
        EXPECT_EQ(goals().playerTimeTakenBar->FillAmount(), 0.f);
        EXPECT_EQ(goals().playerScoreBar->FillAmount(), 0.f);
        EXPECT_NEAR(goals().EnemyKilledFill(), c.killFill, 1e-6);
        EXPECT_NEAR(goals().TimeTakenFill(), c.timeFill, 1e-6);
        EXPECT_NEAR(goals().ScoreFill(), c.scoreFill, 1e-5);
        EXPECT_EQ(goals().playerEnemiedKillText->text, c.killText);
        EXPECT_EQ(goals().playerTimeTaken->text, c.timeText);
        EXPECT_EQ(goals().playerScoreText->text, c.scoreText);

        // Just past the 5.1 s build-up, so each bar has reached its final value.
        At(clock + 5.2);
        // A fill beyond 1 stops at a full bar.
        EXPECT_NEAR(goals().playerEnemyKillBar->FillAmount(), std::min(c.killFill, 1.f), 1e-6);
        EXPECT_NEAR(goals().playerTimeTakenBar->FillAmount(), std::min(c.timeFill, 1.f), 1e-6);
        EXPECT_NEAR(goals().playerScoreBar->FillAmount(), std::min(c.scoreFill, 1.f), 1e-5);
        Announce(GameStates::MainMenu);
    }
    // The logged fill is the uncapped 1.2 of the first case, not the full bar's 1.
    EXPECT_THAT(infos, Contains("Enemied killed : 12 current Goal : 10 fill : 1.2"));
}

TEST_F(GoalScoreCardTest, TheCardPopsUpElementByElementAndFillsEachBarOverOneSecond) {
    // Kill fill 0.5, time fill 0.75, score fill (500 ÷ 90) ÷ (1000 ÷ 120) = 2/3.
    PlayRun(5, 90);
    // At moves the clock, so the moment the run ended is kept and the probe times are added to it.
    const double end = clock;

    struct Step {
        const char* name;
        double duration;
        std::function<float()> value;
        float target;
    };
    // Each helper returns a reader instead of a value, so the element is read afresh at every
    // probe. The readers hold their own copy of the reference because they are called after the
    // helper has returned.
    const auto scale = [](const auto& ref) { return [ref] { return ScaleOf(*ref); }; };
    const auto fill = [](const Ref<Image>& bar) { return [bar] { return bar->FillAmount(); }; };
    GoalManager& m = goals();
    const Step steps[] = {
        {"card", 0.3, scale(m.scoreCardPanel), 1.f},
        {"kill text", 0.3, scale(m.playerEnemiedKillText), 1.f},
        {"kill bar background", 0.3, scale(m.playerEnemyKillBarBG), 1.f},
        {"kill bar", 1.0, fill(m.playerEnemyKillBar), 0.5f},
        {"time text", 0.3, scale(m.playerTimeTaken), 1.f},
        {"time bar background", 0.3, scale(m.playerTimeTakenBarBG), 1.f},
        {"time bar", 1.0, fill(m.playerTimeTakenBar), 0.75f},
        {"score text", 0.3, scale(m.playerScoreText), 1.f},
        {"score bar background", 0.3, scale(m.playerScoreBarBG), 1.f},
        {"score bar", 1.0, fill(m.playerScoreBar), 2.f / 3.f},
    };

    // Building the sequence already shows the card with every popped element at scale 0.
    EXPECT_TRUE(CardShown());
    // Probes fall at the start, the middle and the end of steps. The set keeps them in rising
    // order, so the clock only moves forward. The kill bar, for example, starts after three pops
    // at 0.9 s and is probed at 1.4 s and 1.9 s.
    std::set<double> probes = {0.0};
    double begin = 0.0;
    for (const Step& step : steps) {
        probes.insert(begin + step.duration / 2);
        probes.insert(begin + step.duration);
        begin += step.duration;
    }
    ASSERT_NEAR(begin, 5.1, 1e-9);
    for (const double t : probes) {
        if (t > 0.0) {
            At(end + t);
        }
        double stepStart = 0.0;
        for (const Step& step : steps) {
            SCOPED_TRACE(::testing::Message() << step.name << " at " << t << " s");
            const double stepEnd = stepStart + step.duration;
            const float value = step.value();
            // Every step is checked at every probe: finished steps hold their target, later ones
            // are still exactly 0, and the running one lies between. At 1.4 s the first three are
            // at 1, the kill bar is between 0 and 0.5, and the rest are at 0. The 1e-9 margin
            // absorbs rounding in the summed durations when a probe lands on a boundary.
            if (stepEnd <= t + 1e-9) {
                EXPECT_NEAR(value, step.target, 1e-5);
            } else if (stepStart >= t - 1e-9) {
                EXPECT_EQ(value, 0.f);
            } else {
                EXPECT_GT(value, 0.f);
                EXPECT_LT(value, step.target);
            }
            stepStart = stepEnd;
        }
    }
    EXPECT_FALSE(Tweens::IsTweening(goals())) << "the build-up is over after 5.1 s";
}

TEST_F(GoalScoreCardTest, ARunEndingWhileTheCardBuildsStartsTheCardOver) {
    PlayRun(12, 150);
    // Ends 1 s into the first card, while its kill bar fills: kill fill 0.1, time fill 1/120,
    // score 100 ÷ 1 (a full bar).
    PlayRun(1, 1.0);
    const double end = clock;
    EXPECT_EQ(goals().playerEnemyKillBar->FillAmount(), 0.f);
    EXPECT_EQ(ScaleOf(*goals().scoreCardPanel), 0.f);
    // The new card's kill bar starts only at 0.9 s, so a fill seen at 0.5 s could come only from
    // the first card's sequence still running.
    At(end + 0.5);
    EXPECT_EQ(goals().playerEnemyKillBar->FillAmount(), 0.f) << "the first card still fills it";
    At(end + 5.1);
    EXPECT_NEAR(goals().playerEnemyKillBar->FillAmount(), 0.1f, 1e-6);
    EXPECT_NEAR(goals().playerTimeTakenBar->FillAmount(), 1.f / 120.f, 1e-6);
    EXPECT_NEAR(goals().playerScoreBar->FillAmount(), 1.f, 1e-6);
    EXPECT_EQ(goals().playerEnemiedKillText->text, "1");
    EXPECT_FALSE(Tweens::IsTweening(goals()));
}

}  // namespace
}  // namespace aero::test
