#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/screens/splash_screen_plane_anim.h"
#include "scenes/layouts/splash_scene.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

constexpr int kJobs = 8;

/// The splash over a stand-in game scene (build index 1) whose preparation runs on a worker
/// thread, one job per frame as the test releases them.
class SplashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine.Scenes().SetBackgroundThreads(true);
        engine.Scenes().Register(SplashSceneDefinition());
        SceneDefinition game{"Game", SplashScreenPlaneAnim::kGameSceneBuildIndex, {}, nullptr};
        for (int job = 0; job < kJobs; ++job) {
            game.preload.push_back([this, job] {
                while (released.load() <= job) {
                    std::this_thread::yield();
                }
            });
        }
        game.build = [](Scene&) { GameObject::Create("GameRoot"); };
        engine.Scenes().Register(game);
        engine.Scenes().LoadScene(kSplashSceneName);
        // The splash replaces the start-up scene at the end of the first frame and starts in the
        // second, when the picture begins to grow.
        clock.Frames(2);
        anim = engine.FindObjectOfType<SplashScreenPlaneAnim>();
        ASSERT_NE(anim, nullptr);
        grownAt = clock.Now() + anim->time;
    }
    // A worker still waiting must be let go before the engine joins it.
    void TearDown() override { released = INT_MAX; }

    /// Lets one more job finish and waits until the load has reported it.
    void ReleaseJob() {
        const int job = ++released;
        const float expected = 0.9f * static_cast<float>(job) / kJobs;
        while (anim->Operation()->Progress() < expected - 1e-6f) {
            std::this_thread::yield();
        }
    }

    std::atomic<int> released{0};
    Engine engine;
    FrameClock clock{engine};
    SplashScreenPlaneAnim* anim = nullptr;
    double grownAt = 0.0;
};

TEST_F(SplashTest, ThePictureGrowsFullyBeforeTheLoadBegins) {
    EXPECT_EQ(anim->picture->LocalScale().x, 0.f);
    float previous = 0.f;
    while (clock.Now() + 1.0 / 60 < grownAt - 1e-6) {
        clock.Frames(1);
        EXPECT_EQ(anim->Operation(), nullptr) << "at " << clock.Now();
        EXPECT_FALSE(engine.Scenes().HasPendingLoad()) << "at " << clock.Now();
        EXPECT_GE(anim->picture->LocalScale().x, previous);
        previous = anim->picture->LocalScale().x;
    }
    EXPECT_LT(previous, 1.f);
    clock.Frames(1);
    EXPECT_EQ(anim->picture->LocalScale().x, 1.f);
    ASSERT_NE(anim->Operation(), nullptr);
    EXPECT_TRUE(engine.Scenes().HasPendingLoad());
}

TEST_F(SplashTest, TheLoadingBarFollowsTheBackgroundLoadUntilTheGameSceneTakesOver) {
    clock.Until(grownAt);
    ASSERT_NE(anim->Operation(), nullptr);
    Slider& bar = *anim->loadingBar;
    clock.Frames(3);
    EXPECT_EQ(bar.Value(), 0.f) << "nothing loaded, nothing shown";

    float previous = 0.f;
    for (int job = 0; job + 1 < kJobs; ++job) {
        ReleaseJob();
        const float progress = anim->Operation()->Progress();
        for (int frame = 0; frame < 12; ++frame) {
            clock.Frames(1);
            EXPECT_GE(bar.Value(), previous) << "job " << job << " frame " << frame;
            EXPECT_LE(bar.Value(), progress + 1e-5f) << "job " << job << " frame " << frame;
            previous = bar.Value();
        }
        EXPECT_GT(bar.Value(), progress - 0.02f) << "the bar caught up after job " << job;
    }
    EXPECT_EQ(engine.FindObjectOfType<SplashScreenPlaneAnim>(), anim) << "still the splash";

    ReleaseJob();
    const auto operation = anim->Operation();
    clock.Frames(2);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(operation->Progress(), 1.f);
    EXPECT_EQ(engine.ActiveScene().BuildIndex(), SplashScreenPlaneAnim::kGameSceneBuildIndex);
    bool gameBuilt = false;
    for (const Transform* node : engine.FindObjectsOfType<Transform>()) {
        gameBuilt = gameBuilt || node->gameObject().Name() == "GameRoot";
    }
    EXPECT_TRUE(gameBuilt);
    EXPECT_EQ(engine.FindObjectOfType<SplashScreenPlaneAnim>(), nullptr);
}

}  // namespace
}  // namespace aero::test
