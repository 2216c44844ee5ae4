/*
 * Checks the camera matrices against points whose place on screen can be worked out by hand, then
 * the frustum built from the same matrices. View brings a world point into the camera's frame,
 * Projection takes it to clip space, and dividing by w gives coordinates from -1 to 1 inside the
 * view. ViewFrustum takes its planes from that combined matrix, so its cases rest on the same
 * conventions.
 */
#include <gtest/gtest.h>

#include "desktop/gl/matrix4.h"
#include "desktop/gl/view_frustum.h"

namespace aero {
namespace {

struct ClipCase {
    const char* name;
    LensSettings lens;
    Vector3 cameraPosition;
    Quaternion cameraRotation;
    Vector3 world;
    Vector3 expectedNdc;
};

// A 90 degree field of view makes the half height of the view equal to the depth, which keeps the
// expected edges simple.
LensSettings Perspective() {
    LensSettings lens;
    lens.fieldOfView = 90.f;
    lens.nearClip = 1.f;
    lens.farClip = 101.f;
    return lens;
}

// The orthographic size is half the view height, so an aspect of 2 gives a half width of 20.
LensSettings Orthographic() {
    LensSettings lens;
    lens.orthographic = true;
    lens.orthographicSize = 10.f;
    lens.nearClip = 0.f;
    lens.farClip = 100.f;
    return lens;
}

TEST(GlMatrixTest, MapsOurLeftHandedFrameToClipSpace) {
    const Quaternion none = Quaternion::Euler(0, 0, 0);
    // A camera turned 90 degrees to the right looks along world +x.
    const Quaternion right = Quaternion::Euler(0, 90, 0);
    // Pitched 90 degrees down it looks along world -y, its top towards world +z.
    const Quaternion down = Quaternion::Euler(90, 0, 0);
    // At depth 10 and aspect 2 the perspective half width is 20, so x 10 lands at 0.5. Depth is
    // not linear there: with planes at 1 and 101 it maps to 1.02 - 2.02 / 10 = 0.818. Orthographic
    // depth is linear, so 50 of 100 gives 0.
    const ClipCase cases[] = {
        {"near plane centre", Perspective(), {}, none, {0, 0, 1}, {0, 0, -1}},
        {"far plane centre", Perspective(), {}, none, {0, 0, 101}, {0, 0, 1}},
        {"right edge at 90 fov", Perspective(), {}, none, {10, 0, 10}, {0.5f, 0, 0.818f}},
        {"top edge at 90 fov", Perspective(), {}, none, {0, 10, 10}, {0, 1, 0.818f}},
        {"ortho top-right", Orthographic(), {}, none, {20, 10, 50}, {1, 1, 0}},
        {"camera offset", Orthographic(), {5, 5, -10}, none, {5, 5, 40}, {0, 0, 0}},
        {"turned right", Orthographic(), {}, right, {50, 0, 0}, {0, 0, 0}},
        {"turned right, world -z is screen right",
         Orthographic(),
         {},
         right,
         {50, 0, -20},
         {1, 0, 0}},
        {"looking down, world +z is screen up",
         Orthographic(),
         {0, 50, 0},
         down,
         {0, 0, 10},
         {0, 1, 0}},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const float aspect = 2.f;
        const Matrix4 vp =
            Matrix4::Projection(c.lens, aspect) * Matrix4::View(c.cameraPosition, c.cameraRotation);
        const Vector3 clip = vp.TransformPoint(c.world);
        const float w = vp.ClipW(c.world);
        // Asserted before the divisions below, which need a point in front of the camera.
        ASSERT_GT(w, 0.f);
        EXPECT_NEAR(clip.x / w, c.expectedNdc.x, 1e-4f);
        EXPECT_NEAR(clip.y / w, c.expectedNdc.y, 1e-4f);
        EXPECT_NEAR(clip.z / w, c.expectedNdc.z, 1e-4f);
    }
}

TEST(GlMatrixTest, FromAxesPlacesAndScales) {
    // The point is the sum of the axes plus the origin: x = 10 + 2, y = 20 - 1 and z = 30 + 3. The
    // second and third axes are swapped and one is negated, so a mix-up of rows and columns shows.
    const Matrix4 m = Matrix4::FromAxes({2, 0, 0}, {0, 0, 3}, {0, -1, 0}, {10, 20, 30});
    const Vector3 p = m.TransformPoint({1, 1, 1});
    EXPECT_FLOAT_EQ(p.x, 12.f);
    EXPECT_FLOAT_EQ(p.y, 19.f);
    EXPECT_FLOAT_EQ(p.z, 33.f);
}

struct CullCase {
    const char* name;
    Vector3 center;
    float radius;
    bool visible;
};

TEST(ViewFrustumTest, CullsSpheresWhollyOutside) {
    const Matrix4 vp =
        Matrix4::Projection(Perspective(), 1.f) * Matrix4::View({}, Quaternion::Euler(0, 0, 0));
    const ViewFrustum frustum(vp);
    // At depth 20 the side planes stand 20 from the axis and slant at 45 degrees. A centre at x
    // -30 is 10 / 1.414, about 7.1, outside and a radius of 5 cannot reach; at -22 it is 1.4
    // outside and a radius of 2 can. The near plane is 6 from z -5, hence 6.5.
    const CullCase cases[] = {
        {"straight ahead", {0, 0, 50}, 1, true},
        {"behind the camera", {0, 0, -5}, 1, false},
        {"behind but large enough to reach the near plane", {0, 0, -5}, 6.5f, true},
        {"beyond far", {0, 0, 110}, 5, false},
        {"straddling far", {0, 0, 104}, 5, true},
        {"outside the left edge", {-30, 0, 20}, 5, false},
        {"touching the left edge", {-22, 0, 20}, 2, true},
        {"above the top edge", {0, 40, 20}, 10, false},
    };
    for (const CullCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(frustum.Intersects(c.center, c.radius), c.visible);
    }
}

}  // namespace
}  // namespace aero
