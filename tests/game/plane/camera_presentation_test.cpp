/*
 * Drives the plane holder's bob and the propeller's spin in simulated time and compares the
 * resulting transforms with values worked out here. Each test gives the component one frame to
 * start before measuring, so the later frame counts run from a known moment. The bob listens to
 * the shared game-events asset, and a test stops or restarts it by invoking the state change
 * there. The propeller test builds a fresh engine for each case, so no rotation carries over
 * between speeds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/tween/tweens.h"
#include "game/flow/game_events.h"
#include "game/plane/plane_animations.h"
#include "game/plane/propeller_spin.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// In-out quartic, written out here so that a wrong ease shows.
float InOutQuart(float t) {
    // At t = 0.25 the first branch gives 8 * 0.25^4 = 0.03125, a rise of 0.009375; at t = 0.75 the
    // second gives 1 - 0.5^4 / 2 = 0.96875, a rise of 0.290625.
    return t < 0.5f ? 8.f * t * t * t * t : 1.f - std::pow(-2.f * t + 2.f, 4.f) / 2.f;
}

class PlaneAnimationsTest : public ::testing::Test {
  protected:
    PlaneAnimationsTest() {
        bobber = engine.CreateObject("PlaneHolder");
        bobber->transform().SetPosition({2.f, 1.f, -3.f});
        bobber->AddComponent<PlaneAnimations>()->gameEvents = &events();
        clock.Frames(1);  // starts, and so starts bobbing, in this frame
    }

    GameEvents& events() { return engine.Asset<GameEvents>(); }
    Vector3 Position() const { return bobber->transform().Position(); }

    // Must stay above the clock, which is built from it; destruction runs in reverse, so the clock
    // goes first.
    Engine engine;
    FrameClock clock{engine};
    GameObject* bobber = nullptr;
};

TEST_F(PlaneAnimationsTest, BobsPointThreeUpOverTwoSecondsAndBackForeverWithAnInOutQuarticEase) {
    struct Sample {
        int frame;  // after the start
        float rise;
    };
    // One leg lasts 120 frames, so frame 600 ends the fifth leg, an upward one, and frame 660 is
    // halfway down the sixth.
    const Sample samples[] = {
        {0, 0.f},
        {30, 0.3f * InOutQuart(0.25f)},
        {60, 0.15f},
        {90, 0.3f * InOutQuart(0.75f)},
        {120, 0.3f},
        {150, 0.3f * InOutQuart(0.75f)},  // on the way back down
        {180, 0.15f},
        {240, 0.f},
        {270, 0.3f * InOutQuart(0.25f)},  // and up again
        {600, 0.3f},                      // 10 s: the top of the fifth cycle
        {660, 0.15f},
    };
    int frame = 0;
    for (const Sample& s : samples) {
        // Sample frames count from the start, so only the difference is advanced: 180 to 240 runs
        // 60 frames.
        clock.Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_NEAR(Position().y, 1.f + s.rise, 1e-4f) << "frame " << s.frame;
        EXPECT_EQ(Position().x, 2.f);
        EXPECT_EQ(Position().z, -3.f);
    }
}

TEST_F(PlaneAnimationsTest, ARunStopsTheBobWhereItIsAndTheMenuRestartsItFromThere) {
    clock.Frames(60);
    const float stoppedAt = Position().y;
    ASSERT_NEAR(stoppedAt, 1.15f, 1e-4f);

    events().OnGameStateChange.Invoke(GameStates::GameStarted);
    clock.Frames(90);
    EXPECT_EQ(Position().y, stoppedAt);
    EXPECT_FALSE(Tweens::IsTweening(bobber->transform()));
    events().OnGameStateChange.Invoke(GameStates::GameEnded);
    clock.Frames(30);
    EXPECT_EQ(Position().y, stoppedAt) << "the end of a run does not bob";

    events().OnGameStateChange.Invoke(GameStates::MainMenu);
    clock.Frames(120);
    // The restarted bob takes the height it stopped at as its new base, so it now runs from 1.15
    // to 1.45 and not from 1 to 1.3.
    EXPECT_NEAR(Position().y, stoppedAt + 0.3f, 1e-4f) << "the range creeps up from where it was";
    clock.Frames(120);
    EXPECT_NEAR(Position().y, stoppedAt, 1e-4f);
}

TEST(PropellerSpin, TurnsAboutItsOwnXAxisAtItsSpeedInDegreesPerSecond) {
    struct Case {
        float speed;
        float seconds;
    };
    for (const Case c : {Case{45.f, 2.f}, Case{45.f, 1.f}, Case{720.f, 0.25f}}) {
        SCOPED_TRACE(::testing::Message() << c.speed << " deg/s for " << c.seconds << " s");
        Engine engine;
        FrameClock clock(engine);
        GameObject* propeller = engine.CreateObject("Propeller");
        // Turned so that its own x axis is not the world's.
        propeller->transform().SetRotation(Quaternion::Euler(0.f, 90.f, 30.f));
        propeller->AddComponent<PropellerSpin>()->speed = c.speed;
        clock.Frames(1);
        // Read after the starting frame, so that a turn made in that frame does not count towards
        // the expected angle.
        const Quaternion before = propeller->transform().Rotation();
        clock.Seconds(c.seconds);
        // Multiplying on the right turns about the propeller's own x axis; on the left it would be
        // the world's. The cases expect 90, 45 and 180 degrees.
        const Quaternion expected =
            before * Quaternion::AngleAxis(c.speed * c.seconds, Vector3::Right());
        EXPECT_LT(Quaternion::Angle(propeller->transform().Rotation(), expected), 0.05f);
    }
}

}  // namespace
}  // namespace aero::test
