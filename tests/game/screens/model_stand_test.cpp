/*
 * Checks the pose a stand gets for a canvas point by sending it back through
 * ViewProjection::ToCanvas and comparing the result with the point asked for, so the two
 * calculations have to stay inverses of each other. A table covers a perspective and an
 * orthographic lens, on and off the centre, and a second test covers a camera that was never live.
 */
#include "game/screens/model_stand.h"

#include <gtest/gtest.h>

#include "engine/camera/output_camera.h"
#include "engine/math/quaternion.h"
#include "game/screens/view_projection.h"

namespace aero::test {
namespace {

// Wherever a canvas point lies and whatever the lens, the stand's pose projects back onto that
// point, at the asked depth, and a canvas unit there spans what the lens shows of it.
TEST(ModelStandTest, ThePoseProjectsBackOntoItsCanvasPoint) {
    const Vector2 canvas{1920, 1080};
    OutputCamera perspective;
    perspective.hasCamera = true;
    perspective.position = {-6, 1.7f, 7.5f};
    perspective.rotation = Quaternion::Euler(10, 140, 0);
    perspective.lens.fieldOfView = 40;
    // Copied once the position and rotation are set, so the two cameras differ in their lens
    // alone.
    OutputCamera orthographic = perspective;
    orthographic.lens.orthographic = true;
    orthographic.lens.orthographicSize = 12;
    // The expected scale is the height the lens shows over the canvas height. At depth 4 a 40
    // degree lens shows 2 * 4 * tan(20°) = 2.912 units over 1080; the orthographic one shows 2 *
    // 12 = 24 at whatever depth.
    const struct {
        const char* lens;
        const OutputCamera& camera;
        Vector2 point;
        float worldPerUnit;
    } cases[] = {
        {"perspective", perspective, {960, 540}, 2 * 4 * 0.36397f / 1080},
        {"perspective", perspective, {300, 900}, 2 * 4 * 0.36397f / 1080},
        {"orthographic", orthographic, {960, 540}, 24.f / 1080},
        {"orthographic", orthographic, {1700, 100}, 24.f / 1080},
    };
    for (const auto& c : cases) {
        ModelStand::Pose pose;
        ASSERT_TRUE(ModelStand::PoseFor(c.camera, c.point, canvas, 4, pose)) << c.lens;
        const auto shown = ViewProjection::ToCanvas(c.camera, pose.position, canvas);
        ASSERT_TRUE(shown.has_value()) << c.lens;
        EXPECT_NEAR(shown->x, c.point.x, 0.05f) << c.lens << " at " << c.point.x;
        EXPECT_NEAR(shown->y, c.point.y, 0.05f) << c.lens << " at " << c.point.x;
        // Undoing the camera's rotation puts the offset in camera space, where z is the depth; the
        // plain distance would exceed 4 for a point off the centre.
        const Vector3 local =
            Quaternion::Inverse(c.camera.rotation) * (pose.position - c.camera.position);
        EXPECT_NEAR(local.z, 4.f, 1e-4f) << c.lens;
        EXPECT_NEAR(pose.worldPerCanvasUnit, c.worldPerUnit, 1e-6f) << c.lens;
    }
}

TEST(ModelStandTest, NoPoseBeforeAnyCameraWasLive) {
    ModelStand::Pose pose;
    EXPECT_FALSE(ModelStand::PoseFor(OutputCamera{}, {10, 10}, {1920, 1080}, 4, pose));
}

}  // namespace
}  // namespace aero::test
