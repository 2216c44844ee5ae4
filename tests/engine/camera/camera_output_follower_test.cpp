/*
 * Runs an object carrying a CameraOutputFollower through whole frames and compares its transform
 * with the pose that CameraBrain publishes. The follower exists before any VirtualCamera does, so
 * the test covers both the time without a live view and the lag once there is one.
 */
#include "engine/camera/camera_output_follower.h"

#include <gtest/gtest.h>

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

TEST(CameraOutputFollower, StaysPutUntilAViewIsDrawnThenTrailsItByOneFrame) {
    Engine engine;
    FrameClock clock(engine);
    GameObject* ears = engine.CreateObject("MainCamera");
    ears->transform().SetPosition({1, 2, 3});
    ears->AddComponent<CameraOutputFollower>();
    clock.Frames(2);
    EXPECT_EQ(ears->transform().Position(), Vector3(1, 2, 3)) << "no camera has been live";

    GameObject* eye = engine.CreateObject("Eye");
    eye->transform().SetPositionAndRotation({10, 20, 30}, Quaternion::Euler(0, 90, 0));
    eye->AddComponent<VirtualCamera>();
    clock.Frames(2);
    // Exact equality holds despite the lag because the eye stood still for both frames, so the
    // older view the follower copied equals the current one.
    const OutputCamera& view = CameraBrain::Current().Output();
    EXPECT_EQ(ears->transform().Position(), view.position);
    EXPECT_EQ(ears->transform().Rotation(), view.rotation);

    eye->transform().SetPosition({-5, 0, 0});
    clock.Frames(1);
    EXPECT_EQ(ears->transform().Position(), Vector3(10, 20, 30)) << "one frame behind";
    clock.Frames(1);
    EXPECT_EQ(ears->transform().Position(), Vector3(-5, 0, 0));
}

}  // namespace
}  // namespace aero::test
