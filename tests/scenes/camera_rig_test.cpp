#include "scenes/camera_rig.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/camera/camera_brain.h"
#include "engine/core/transform.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_controller.h"

namespace aero::test {
namespace {

// Positional sounds pan by the listener, so it must be where the screen looks from: at the
// stage camera in the menu, above the plane in a run.
TEST_F(GameFlowTest, TheGameHearsFromWhereTheScreenLooks) {
    ClearTheSkies();
    AudioListener* ears = engine.Service<AudioSystem>().Listener();
    ASSERT_NE(ears, nullptr);
    Frames(2);
    EXPECT_EQ(ears->transform().Position(), CameraBrain::Current().Output().position);

    manager().ChangeState(GameStates::GameStarted);
    Seconds(5);  // past the blend to the follow camera
    const Vector3 plane = PlaneController::Instance->transform().Position();
    const Vector3 heard = ears->transform().Position();
    EXPECT_GT(Vector3::Dot(heard.Normalized(), plane.Normalized()), 0.999f) << "straight above";
    EXPECT_GT(heard.Magnitude(), plane.Magnitude());
}

}  // namespace
}  // namespace aero::test
