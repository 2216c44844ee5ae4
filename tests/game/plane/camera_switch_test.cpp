/*
 * Runs the camera switch inside a small real game flow and checks which camera is live in each
 * state, what the follower is aimed at, and how hard events shake the view. State changes go
 * through the game manager, which passes them on by the shared events; the helpers then read the
 * result from the rig's objects and from the camera brain. The shake test records one impulse sent
 * straight to the brain and holds each event's shake against that recording.
 */
#include "game/plane/camera_switch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "camera_test_stage.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/random/random.h"
#include "game/plane/plane_camera.h"

namespace aero::test {
namespace {

class CameraSwitchTest : public CameraTestStage {
  protected:
    // The rig is built before the game starts, so its cameras are already present when the manager
    // wakes and the first frame runs.
    void SetUp() override {
        rig = BuildCameraRig(events());
        StartGame();
    }

    bool FollowOn() const { return rig.followCamera->gameObject().ActiveSelf(); }
    bool StageOn() const { return rig.stageCamera->gameObject().ActiveSelf(); }
    VirtualCamera* Live() { return engine.Service<CameraBrain>().LiveCamera(); }
    // The brain's shake, frame by frame, from the frame `raise` runs until the impulse has died;
    // a fixed seed gives every shake the same direction and phases.
    std::vector<Vector3> RecordShake(const std::function<void()>& raise) {
        Random::InitState(11);
        raise();
        const CameraBrain& brain = engine.Service<CameraBrain>();
        // Read before a frame passes, so it counts what the call itself raised and not something
        // left from the recording before.
        EXPECT_EQ(brain.ActiveImpulseCount(), 1u) << "one impulse per event";
        std::vector<Vector3> offsets;
        // The 70 frames, a little over a second, have to outlast the impulse: the count of zero
        // below depends on it, and so does a clean start for the next recording.
        for (int frame = 0; frame < 70; ++frame) {
            clock.Frames(1);
            offsets.push_back(brain.ShakeOffset());
        }
        EXPECT_EQ(brain.ActiveImpulseCount(), 0u);
        return offsets;
    }
    // The brain reports its live camera as a VirtualCamera, so the follower has to be compared
    // through the component of that type on the same object.
    VirtualCamera* FollowLens() const {
        return rig.followCamera->gameObject().GetComponent<VirtualCamera>();
    }

    CameraRig rig;
};

TEST_F(CameraSwitchTest, TheMenuShowsTheStageCameraWithDepthAndTheRunTheOrthographicFollower) {
    EXPECT_TRUE(StageOn());
    EXPECT_FALSE(FollowOn());
    EXPECT_EQ(Live(), rig.stageCamera);
    EXPECT_FALSE(rig.stageCamera->lens.orthographic);
    // The way from the camera to the origin is its own position negated. A dot product above
    // 0.9999 allows less than one degree between that and the view direction.
    const Vector3 towardsOrigin = -rig.stageCamera->transform().Position().Normalized();
    EXPECT_GT(Vector3::Dot(rig.stageCamera->transform().Forward(), towardsOrigin), 0.9999f);
    EXPECT_GT(rig.stageCamera->transform().Position().y, 0.f) << "looks down on the plane";

    Change(GameStates::GameStarted);
    EXPECT_EQ(Live(), FollowLens());
    EXPECT_TRUE(FollowLens()->lens.orthographic);
}

TEST_F(CameraSwitchTest, EachStateTurnsTheRightCameraOnAndTheEndLeavesTheFollowerWhereItIs) {
    struct Step {
        GameStates state;
        bool followOn;
        bool stageOn;
    };
    // The steps include a run started straight after another ended, without the menu in between.
    const Step steps[] = {
        {GameStates::GameStarted, true, false}, {GameStates::GameEnded, true, false},
        {GameStates::MainMenu, false, true},    {GameStates::GameStarted, true, false},
        {GameStates::GameEnded, true, false},   {GameStates::GameStarted, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(ToString(step.state)));
        Change(step.state);
        EXPECT_EQ(FollowOn(), step.followOn);
        EXPECT_EQ(StageOn(), step.stageOn);
        if (step.state == GameStates::GameStarted) {
            EXPECT_EQ(rig.followCamera->plane.Get(), &plane->transform())
                << "aimed at the active plane";
        }
    }
}

TEST_F(CameraSwitchTest, ARunWithNoActivePlaneLeavesTheFollowerWithoutATarget) {
    // Cleared after the stage has set it and before the run starts, because the follower takes its
    // target at the start of a run.
    manager->activePlaneController = nullptr;
    Change(GameStates::GameStarted);
    EXPECT_TRUE(FollowOn());
    EXPECT_EQ(rig.followCamera->plane.Get(), nullptr);
}

TEST_F(CameraSwitchTest, DamageShakesAtTheDefaultStrengthAndAMissileAtOneAndAHalfTimes) {
    Change(GameStates::GameStarted);
    clock.Seconds(2);  // past the blend, so the view plane holds still
    const ImpulseSource& source = *rig.cameraSwitch->impulseSource;
    // Sent to the brain without an event, with the source's own strength and shape. With the same
    // seed in each recording, only the strength can make an event's shake differ from this one.
    const std::vector<Vector3> reference = RecordShake([&] {
        engine.Service<CameraBrain>().GenerateImpulse(source.defaultStrength, source.shape);
    });
    struct Case {
        const char* name;
        std::function<void()> raise;
        float multiplier;
    };
    // The two damage cases report very different health, 0 of 100 and 3 of 5, yet both expect the
    // same strength: the shake does not grow with the harm done.
    const Case cases[] = {
        {"lethal hit", [&] { events().OnPlayerDamage.Invoke(100, 0); }, 1.f},
        {"light hit", [&] { events().OnPlayerDamage.Invoke(5, 3); }, 1.f},
        {"missile", [&] { events().OnMissileShoot.Invoke(); }, 1.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Vector3> shake = RecordShake(c.raise);
        float peak = 0.f;
        for (std::size_t i = 0; i < shake.size(); ++i) {
            const Vector3 expected = reference[i] * c.multiplier;
            EXPECT_NEAR(shake[i].x, expected.x, 1e-4f) << "frame " << i;
            EXPECT_NEAR(shake[i].y, expected.y, 1e-4f) << "frame " << i;
            EXPECT_NEAR(shake[i].z, expected.z, 1e-4f) << "frame " << i;
            // The peak guards the comparison: if reference and shake were both zero throughout,
            // the checks above would pass without any movement.
            peak = std::max(peak, shake[i].Magnitude());
        }
        EXPECT_GT(peak, 0.1f) << "the view did shake";
    }
}

}  // namespace
}  // namespace aero::test
