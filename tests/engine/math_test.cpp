/*
 * Pins down the numeric behaviour of the vectors, quaternions and scalar helpers, mostly through
 * tables of cases run in a loop. Near compares vectors within a tolerance, and SameRotation builds
 * on it by turning the three axes with both quaternions. The tests share a set of conventions:
 * axes are left-handed, angles are in degrees except for the step of Vector3::RotateTowards, and
 * Euler angles apply Z, then X, then Y. Changing one of these in the maths code makes several
 * tests fail together.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {
namespace {

::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
    // The tolerance is inclusive and applies to each component on its own, not to the distance. A
    // NaN makes its comparison false, so it counts as not near.
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << actual << " is not within " << tol << " of " << expected;
}

// Compares what the rotations do to the three axes, so q and -q count as equal and the check
// does not rely on Quaternion::Angle.
::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected, float tol = 2e-5f) {
    for (Vector3 axis : {Vector3::Right(), Vector3::Up(), Vector3::Forward()}) {
        Vector3 a = actual * axis;
        Vector3 e = expected * axis;
        // Near's own message is dropped in favour of one that names both rotations and the axis on
        // which they part.
        if (!Near(a, e, tol)) {
            return ::testing::AssertionFailure()
                   << actual << " and " << expected << " differ on axis " << axis << ": " << a
                   << " vs " << e;
        }
    }
    return ::testing::AssertionSuccess();
}

// Tests the squared length, which saves a root; near 1 its error is about twice that of the
// length. A quaternion holding NaN is not unit, since the comparison is then false.
bool IsUnit(Quaternion q) {
    return std::fabs(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w - 1.0f) < 1e-5f;
}

// ---------------------------------------------------------------------------------------------
// Vectors

TEST(VectorTest, OperatorsWorkPerComponent) {
    Vector3 a(1, 2, 3), b(4, -5, 6);
    EXPECT_EQ(a + b, Vector3(5, -3, 9));
    EXPECT_EQ(a - b, Vector3(-3, 7, -3));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(b / 2.0f, Vector3(2, -2.5f, 3));
    // Runs the compound operators in a chain: (1, 2, 3) becomes (5, -3, 9), then (4, -5, 6), (12,
    // -15, 18) and at last (6, -7.5, 9). Whole numbers and halves are exact in a float, so no
    // tolerance is needed.
    Vector3 c = a;
    c += b;
    c -= a;
    c *= 3.0f;
    c /= 2.0f;
    EXPECT_EQ(c, Vector3(6, -7.5f, 9));
    EXPECT_NE(a, b);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, -10, 18));

    Vector2 p(1, 2), q(3, -4);
    EXPECT_EQ(p + q, Vector2(4, -2));
    EXPECT_EQ(p - q, Vector2(-2, 6));
    EXPECT_EQ(-p, Vector2(-1, -2));
    EXPECT_EQ(0.5f * q, Vector2(1.5f, -2));
    EXPECT_EQ(q * 0.5f, q / 2.0f);
    // The same chain in two dimensions: (4, -2), (3, -4), (6, -8), then (1.5, -2).
    Vector2 r = p;
    r += q;
    r -= p;
    r *= 2.0f;
    r /= 4.0f;
    EXPECT_EQ(r, Vector2(1.5f, -2));
    // The dot product is 1 * 3 + 2 * -4 = -5, and the points lie (2, -6) apart, which gives the
    // root of 4 + 36.
    EXPECT_FLOAT_EQ(Vector2::Dot(p, q), -5.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(p, q), std::sqrt(40.0f));

    // A Vector2 converts to a Vector3 implicitly with z = 0. The way back drops z, and so has to
    // be asked for by name.
    Vector3 lifted = Vector2(7, 8);
    EXPECT_EQ(lifted, Vector3(7, 8, 0));
    EXPECT_EQ(Vector3(7, 8, 9).ToVector2(), Vector2(7, 8));
}

TEST(VectorTest, NormalizedKeepsVectorsBelowThresholdZero) {
    struct Case {
        Vector3 v;
        Vector3 expected;
    };
    // The lengths 2e-5 and 9e-6 lie on either side of the threshold: the first is scaled up to a
    // unit vector, the second becomes zero instead of magnifying rounding noise.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}}, {{0, 0, -2}, {0, 0, -1}}, {{2e-5f, 0, 0}, {1, 0, 0}},
        {{9e-6f, 0, 0}, {0, 0, 0}},   {{0, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.v.Normalized(), c.expected)) << "v: " << c.v;
        Vector2 flat = c.v.ToVector2();
        // Worked out afresh, because dropping z can change the outcome: (0, 0, -2) normalises to
        // (0, 0, -1), but its flat part is zero and stays zero.
        Vector2 expectedFlat = flat.Magnitude() > 1e-5f ? flat / flat.Magnitude() : Vector2();
        EXPECT_TRUE(Near(flat.Normalized(), expectedFlat)) << "v: " << flat;
    }
}

TEST(VectorTest, CrossFollowsLeftHandedAxes) {
    struct Case {
        Vector3 a, b, expected;
    };
    // Going round Right, Up, Forward in order, the product of two neighbours is the third, and
    // swapping the operands flips the sign, so Up x Right is Back. In the last row the x component
    // is 2 * 6 - 3 * 5 = -3.
    const Case cases[] = {
        {Vector3::Right(), Vector3::Up(), Vector3::Forward()},
        {Vector3::Up(), Vector3::Forward(), Vector3::Right()},
        {Vector3::Forward(), Vector3::Right(), Vector3::Up()},
        {Vector3::Up(), Vector3::Right(), Vector3::Back()},
        {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected) << c.a << " x " << c.b;
    }
}

TEST(VectorTest, AngleAndSignedAngleAgreeWithRotations) {
    struct Case {
        Vector3 from, to, axis;
        float signedDeg;
    };
    // Inputs need not be unit length, as (1, 0, 1) and (0, 0, 3) show. In the tiny case 0.001
    // radians is about 0.0573 degrees; an arccosine of a float that close to 1 is too coarse for
    // the 1e-4 tolerance.
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right(), Vector3::Up(), 90},
        {Vector3::Forward(), Vector3::Left(), Vector3::Up(), -90},
        {Vector3::Right(), Vector3::Up(), Vector3::Forward(), 90},
        {Vector3::Forward(), {1, 0, 1}, Vector3::Up(), 45},
        {Vector3::Forward(), {0, 0, 3}, Vector3::Up(), 0},
        // Tiny angles keep their precision.
        {Vector3::Forward(), {1e-3f, 0, 1}, Vector3::Up(), 0.0572957795f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, c.axis), c.signedDeg, 1e-4f)
            << c.from << " -> " << c.to << " about " << c.axis;
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), std::fabs(c.signedDeg), 1e-4f);
        // Turning `from` by the signed angle about the axis lands on `to`'s direction.
        Vector3 turned = Quaternion::AngleAxis(c.signedDeg, c.axis) * c.from.Normalized();
        // Ties the sign of SignedAngle to that of AngleAxis: if just one of them changed
        // direction, the turned vector would land on the wrong side.
        EXPECT_TRUE(Near(turned, c.to.Normalized())) << c.from << " -> " << c.to;
    }
    EXPECT_NEAR(Vector3::Angle(Vector3::Forward(), Vector3::Back()), 180.0f, 1e-4f);
    // A zero vector has no direction, and the angle to it is defined as 0, not NaN.
    EXPECT_EQ(Vector3::Angle(Vector3::Zero(), Vector3::Up()), 0.0f);
}

TEST(VectorTest, ProjectionsSplitAVector) {
    struct Case {
        Vector3 v, normal, onNormal, onPlane;
    };
    // The two parts add up to v, and the normal may have any length. In the first row the dot
    // product 8 over the squared length 4 gives 2, and twice (0, 2, 0) is (0, 4, 0). A zero normal
    // projects to zero and leaves the whole vector on the plane.
    const Case cases[] = {
        {{3, 4, 5}, {0, 2, 0}, {0, 4, 0}, {3, 0, 5}},
        {{1, 1, 0}, {1, -1, 0}, {0, 0, 0}, {1, 1, 0}},
        {{2, 0, 0}, {1, 1, 0}, {1, 1, 0}, {1, -1, 0}},
        {{3, 4, 5}, {0, 0, 0}, {0, 0, 0}, {3, 4, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(Vector3::Project(c.v, c.normal), c.onNormal)) << c.v << " on " << c.normal;
        EXPECT_TRUE(Near(Vector3::ProjectOnPlane(c.v, c.normal), c.onPlane))
            << c.v << " on plane " << c.normal;
    }
}

TEST(VectorTest, LerpMoveTowardsAndClampMagnitudeStopAtTheirLimits) {
    Vector3 a(0, 0, 0), b(10, 0, -20);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.25f), Vector3(2.5f, 0, -5));
    // Lerp holds t within 0 to 1 and so stops at the ends, while LerpUnclamped carries on: 1.5
    // times (10, 0, -20) is (15, 0, -30).
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, -1.0f), a);
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, 0, -30));
    EXPECT_EQ(Vector2::Lerp({0, 0}, {4, 8}, 2.0f), Vector2(4, 8));
    EXPECT_EQ(Vector2::LerpUnclamped({0, 0}, {4, 8}, -0.5f), Vector2(-2, -4));

    // The target is 5 away, so a step of 2.5 goes half way. A step of exactly 5 or more must
    // return the target itself, which is what lets callers compare with it to detect arrival.
    EXPECT_TRUE(Near(Vector3::MoveTowards(a, {0, 3, 4}, 2.5f), {0, 1.5f, 2}));
    EXPECT_EQ(Vector3::MoveTowards(a, {0, 3, 4}, 5.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector3::MoveTowards(a, {0, 3, 4}, 100.0f), Vector3(0, 3, 4));
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 5}, 10.0f), Vector2(1, 5));
    EXPECT_EQ(Vector2::MoveTowards({1, 1}, {1, 5}, 1.0f), Vector2(1, 2));

    // Length 5 is scaled down to 2.5 with the direction kept; below the limit the vector comes
    // back unchanged.
    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 4, 0}, 2.5f), {1.5f, 2, 0}));
    EXPECT_EQ(Vector3::ClampMagnitude({3, 4, 0}, 10.0f), Vector3(3, 4, 0));
    Vector2 clamped = Vector2::ClampMagnitude({0, -9}, 3.0f);
    EXPECT_FLOAT_EQ(clamped.y, -3.0f);
    EXPECT_EQ(clamped.x, 0.0f);
}

TEST(VectorTest, RotateTowardsTurnsAndResizesWithoutOvershoot) {
    struct Case {
        Vector3 current, target;
        // Two separate limits per step: one on the turn, in radians, and one on the change of
        // length.
        float maxRadians, maxMagnitude;
    };
    const Case cases[] = {
        {{0, 0, 2}, {4, 0, 0}, 0.3f, 0.5f},
        {{1, 2, 3}, {-3, 1, 0.5f}, 0.1f, 0.05f},
        // Exactly opposite: must still pick a turning plane.
        {Vector3::Forward(), Vector3::Back() * 2.0f, 0.25f, 0.25f},
    };
    for (const Case& c : cases) {
        Vector3 v = c.current;
        // Ends when the target is hit exactly. The cap of 100 turns a rotation that never arrives
        // into a failure after the loop. The first case needs 6 steps, since a quarter turn of
        // 1.571 radians is done at 0.3 a step, while its length takes 4.
        for (int step = 0; step < 100 && v != c.target; ++step) {
            Vector3 next = Vector3::RotateTowards(v, c.target, c.maxRadians, c.maxMagnitude);
            ASSERT_FALSE(std::isnan(next.x) || std::isnan(next.y) || std::isnan(next.z))
                << "from " << v;
            // Angle returns degrees, but the step limit is in radians.
            float turned = Vector3::Angle(v, next) * Mathf::Deg2Rad;
            float before = Vector3::Angle(v, c.target) * Mathf::Deg2Rad;
            float after = Vector3::Angle(next, c.target) * Mathf::Deg2Rad;
            EXPECT_LE(turned, c.maxRadians + 1e-4f) << "from " << v;
            // The angle left must shrink by the full step, or to 0 at the end, so a result that
            // turns too little fails as surely as one that goes past.
            EXPECT_NEAR(after, std::fmax(0.0f, before - c.maxRadians), 1e-3f) << "from " << v;
            // The length must move on its own schedule, as Mathf::MoveTowards would take it,
            // whatever the turn does.
            EXPECT_NEAR(next.Magnitude(),
                        Mathf::MoveTowards(v.Magnitude(), c.target.Magnitude(), c.maxMagnitude),
                        1e-4f)
                << "from " << v;
            v = next;
        }
        EXPECT_EQ(v, c.target) << c.current << " -> " << c.target;
    }
    // A zero vector has no direction: only its length moves.
    EXPECT_TRUE(Near(Vector3::RotateTowards(Vector3::Zero(), {0, 0, 4}, 0.1f, 1.0f), {0, 0, 1}));
}

// ---------------------------------------------------------------------------------------------
// Quaternions

TEST(QuaternionTest, PositiveAngleTurnsClockwiseLookingAlongTheAxis) {
    struct Case {
        Vector3 axis;
        float deg;
        Vector3 v, expected;
    };
    // The length of the axis plays no part: five times Up turns like Up. A zero axis gives no turn
    // at all, so Forward stays Forward.
    const Case cases[] = {
        {Vector3::Up(), 90, Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), -90, Vector3::Forward(), Vector3::Left()},
        {Vector3::Up(), 90, Vector3::Right(), Vector3::Back()},
        {Vector3::Up(), 180, Vector3::Forward(), Vector3::Back()},
        {Vector3::Right(), 90, Vector3::Up(), Vector3::Forward()},
        {Vector3::Right(), 90, Vector3::Forward(), Vector3::Down()},
        {Vector3::Forward(), 90, Vector3::Right(), Vector3::Up()},
        {Vector3::Up() * 5.0f, 90, Vector3::Forward(), Vector3::Right()},
        {Vector3::Zero(), 90, Vector3::Forward(), Vector3::Forward()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::AngleAxis(c.deg, c.axis);
        EXPECT_TRUE(IsUnit(q)) << q;
        EXPECT_TRUE(Near(q * c.v, c.expected)) << c.deg << " deg about " << c.axis << " of " << c.v;
    }
}

TEST(QuaternionTest, AngleAxisGivesTheSameBitsWhateverTurnCameBefore) {
    // Repeated angles reuse their sine and cosine; a turn must not depend on the one before it,
    // down to the sign of a zero and NaN.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Neighbours repeat so that reuse takes place. Zeros of both signs sit side by side because
    // they compare equal though their bits differ, and NaN appears twice because it does not even
    // equal itself.
    const std::vector<float> angles = {0.f, -0.f, 0.f,  10.f / 60.f, 10.f / 60.f, -90.f,
                                       nan, nan,  45.f, -0.f,        360.f,       0.f};
    const Vector3 axis(0.3f, 0.9f, -0.2f);
    // Compares representations: == on floats would miss a changed sign of zero and reject two
    // identical NaNs. The copy relies on a Quaternion being four 32-bit floats and nothing more.
    auto bits = [](Quaternion q) {
        std::array<std::uint32_t, 4> b{};
        std::memcpy(b.data(), &q, sizeof q);
        return b;
    };
    std::vector<std::array<std::uint32_t, 4>> forward;
    for (float deg : angles) {
        forward.push_back(bits(Quaternion::AngleAxis(deg, axis)));
    }
    // Goes through the list backwards, so angles meet other predecessors: 45 followed NaN the
    // first time and follows -0 now. The test i-- > 0 lets the unsigned index reach 0 without
    // wrapping.
    for (std::size_t i = angles.size(); i-- > 0;) {
        EXPECT_EQ(bits(Quaternion::AngleAxis(angles[i], axis)), forward[i])
            << "angle " << angles[i] << " at " << i;
    }
    // The sine of -0 is -0, and times the positive x of the axis it stays -0.
    EXPECT_TRUE(std::signbit(Quaternion::AngleAxis(-0.f, axis).x));
    EXPECT_FALSE(std::signbit(Quaternion::AngleAxis(0.f, axis).x));
}

TEST(QuaternionTest, ProductAppliesRightOperandFirstAndInverseUndoes) {
    Quaternion yaw = Quaternion::AngleAxis(90, Vector3::Up());
    Quaternion pitch = Quaternion::AngleAxis(90, Vector3::Right());
    // Pitch first takes Up to Forward, then the yaw takes Forward to Right.
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::Up(), Vector3::Right()));
    // In the other order the yaw leaves Up where it is, and the pitch then takes it to Forward.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::Up(), Vector3::Forward()));

    const Quaternion qs[] = {Quaternion::Euler(10, 20, 30), Quaternion::Euler(-75, 160, 5),
                             Quaternion::AngleAxis(33, {1, -2, 0.5f})};
    const Vector3 v(0.3f, -1.2f, 2.0f);
    for (Quaternion a : qs) {
        for (Quaternion b : qs) {
            // Applying a product must equal applying its factors one after the other, right one
            // first, for the nine pairs including each rotation with itself.
            EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f)) << a << " * " << b;
        }
        EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::Identity())) << a;
        EXPECT_TRUE(Near(Quaternion::Inverse(a) * (a * v), v)) << a;
        Quaternion scaled(a.x * 2, a.y * 2, a.z * 2, a.w * 2);
        // Inverse must divide by the squared length. Doubling a unit quaternion makes that 4, so
        // the inverse is the doubled conjugate over 4, half the conjugate, and doubling it gives
        // the conjugate of a back.
        Quaternion inv = Quaternion::Inverse(scaled);
        EXPECT_TRUE(Near({inv.x * 2, inv.y * 2, inv.z * 2}, {-a.x, -a.y, -a.z}) &&
                    std::fabs(inv.w * 2 - a.w) < 1e-6f)
            << "scaled " << scaled << " inverse " << inv;
    }
    // A zero quaternion can be neither inverted nor normalised without dividing by zero; both
    // calls answer with the identity.
    EXPECT_EQ(Quaternion::Inverse({0, 0, 0, 0}), Quaternion::Identity());
    EXPECT_EQ(Quaternion({0, 0, 0, 0}).Normalized(), Quaternion::Identity());
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    for (float x = -180; x <= 180; x += 45) {
        for (float y = -180; y <= 360; y += 60) {
            for (float z = -90; z <= 270; z += 60) {
                // The rightmost factor acts first, so this product spells out Z, then X, then Y,
                // and serves as the definition Euler is held to.
                Quaternion expected = Quaternion::AngleAxis(y, Vector3::Up()) *
                                      Quaternion::AngleAxis(x, Vector3::Right()) *
                                      Quaternion::AngleAxis(z, Vector3::Forward());
                Quaternion q = Quaternion::Euler(x, y, z);
                EXPECT_TRUE(SameRotation(q, expected)) << "euler " << Vector3(x, y, z);
                EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(x, y, z)), q));
            }
        }
    }
    // Heading 90 turns the nose to the right; pitch 90 puts it down; roll 90 lifts the right wing.
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::Forward(), Vector3::Right()));
    EXPECT_TRUE(Near(Quaternion::Euler(90, 0, 0) * Vector3::Forward(), Vector3::Down()));
    EXPECT_TRUE(Near(Quaternion::Euler(0, 0, 90) * Vector3::Right(), Vector3::Up()));
}

TEST(QuaternionTest, EulerAnglesRoundTripOverGrid) {
    // The values crowd around 90 and -90, where the Y and Z turns come to share one line and
    // reading angles back is hardest. Those past 90, such as 120, cannot come back unchanged, as
    // another triple describes the same rotation.
    const float xs[] = {-180, -135,  -90,    -89.9999f, -89.99f,  -60, -30, 0,   30,
                        60,   89.9f, 89.99f, 89.999f,   89.9999f, 90,  120, 180, 270};
    for (float x : xs) {
        for (float y = -180; y <= 360; y += 45) {
            for (float z = -180; z <= 360; z += 45) {
                Quaternion q = Quaternion::Euler(x, y, z);
                Vector3 e = q.EulerAngles();
                for (float angle : {e.x, e.y, e.z}) {
                    // The upper end is excluded: an angle a hair below 0 must not be rounded up to
                    // 360 when it is wrapped.
                    EXPECT_TRUE(angle >= 0.0f && angle < 360.0f)
                        << "euler " << Vector3(x, y, z) << " read back " << e;
                }
                // Compares rotations, not angles, because near the lock different triples stand
                // for the same rotation.
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q))
                    << "euler " << Vector3(x, y, z) << " read back " << e;
                // Away from the lock the three angles are unique, up to whole turns.
                if (std::fabs(x) < 89.0f) {
                    // DeltaAngle ignores whole turns, so -30 read back as 330 counts as the same
                    // angle.
                    EXPECT_NEAR(Mathf::DeltaAngle(e.x, x), 0.0f, 1e-3f) << Vector3(x, y, z) << e;
                    EXPECT_NEAR(Mathf::DeltaAngle(e.y, y), 0.0f, 1e-3f) << Vector3(x, y, z) << e;
                    EXPECT_NEAR(Mathf::DeltaAngle(e.z, z), 0.0f, 1e-3f) << Vector3(x, y, z) << e;
                }
            }
        }
    }
}

// In the lock just one combination of heading and roll is defined. It goes into y, and z must be
// exactly 0: at x = 90 the heading is 30 - 40 = -10, read as 350, and at x = -90 it is 30 + 40 =
// 70.
TEST(QuaternionTest, EulerAnglesPutsGimbalLockHeadingIntoY) {
    struct Case {
        Vector3 euler, expected;
    };
    // At x = 90 roll turns the opposite way to heading; at x = -90 the same way.
    const Case cases[] = {
        {{90, 30, 40}, {90, 350, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
        {{270, -100, 0}, {270, 260, 0}},
    };
    for (const Case& c : cases) {
        Vector3 e = Quaternion::Euler(c.euler).EulerAngles();
        // A plain difference, so -90 has to be read back as 270. The heading below goes through
        // DeltaAngle, since an expected 0 may come back as just under 360.
        EXPECT_NEAR(e.x, c.expected.x, 1e-3f) << "euler " << c.euler << " read back " << e;
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.expected.y), 0.0f, 1e-3f)
            << "euler " << c.euler << " read back " << e;
        EXPECT_EQ(e.z, 0.0f) << "euler " << c.euler << " read back " << e;
    }
}

TEST(QuaternionTest, LookRotationPointsForwardWithUpAsCloseAsPossible) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Up()},
        {Vector3::Right(), Vector3::Up()},
        {Vector3::Back(), Vector3::Up()},
        {{1, 1, 1}, Vector3::Up()},
        {{0, -1, 1}, Vector3::Up()},
        {Vector3::Forward(), {1, 1, 0}},
        {{3, 0, -4}, {0, 2, 0}},
        {{0.2f, -0.9f, 0.1f}, Vector3::Right()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << q;
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized()))
            << "forward " << c.forward << " up " << c.up;
        // The best possible up is the one asked for, less its part along forward. With forward (0,
        // 0, 1) and up (1, 1, 0) nothing is taken away, so the result is rolled by 45 degrees.
        Vector3 expectedUp = Vector3::ProjectOnPlane(c.up, c.forward).Normalized();
        EXPECT_TRUE(Near(q * Vector3::Up(), expectedUp))
            << "forward " << c.forward << " up " << c.up;
    }
}

TEST(QuaternionTest, LookRotationHandlesDegenerateInput) {
    struct Case {
        Vector3 forward, up;
    };
    // Here up is parallel to forward, opposite to it, or zero, so it says nothing about the roll.
    // The result must still be a unit rotation that aims along forward.
    const Case cases[] = {
        {Vector3::Up(), Vector3::Up()},      {Vector3::Down(), Vector3::Up()},
        {{0, -5, 0}, Vector3::Up()},         {Vector3::Right(), Vector3::Right()},
        {Vector3::Right(), Vector3::Left()}, {{1, 2, 3}, Vector3::Zero()},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(IsUnit(q)) << "forward " << c.forward << " up " << c.up << " gave " << q;
        EXPECT_TRUE(Near(q * Vector3::Forward(), c.forward.Normalized()))
            << "forward " << c.forward << " up " << c.up;
        // Which up is picked is left open in this loop; it just has to be at right angles to
        // forward.
        EXPECT_NEAR(Vector3::Dot(q * Vector3::Up(), c.forward.Normalized()), 0.0f, 1e-5f);
    }
    // Straight down or up is a pure pitch: the world right axis stays the right axis.
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Down()), Quaternion::Euler(90, 0, 0)));
    EXPECT_TRUE(
        SameRotation(Quaternion::LookRotation(Vector3::Up()), Quaternion::Euler(-90, 0, 0)));
    // Without a forward direction there is nothing to aim at, and the identity comes back.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(QuaternionTest, LookRotationAgreesWithFromToRotation) {
    // For level headings the shortest arc from Forward is a pure yaw, which keeps world up.
    for (float yaw : {-179.0f, -120.0f, -45.0f, 0.0f, 10.0f, 90.0f, 150.0f, 180.0f}) {
        // At 180 degrees the heading is opposite to Forward up to rounding, where many arcs are
        // equally short. The agreement below then depends on FromToRotation turning about Up.
        Vector3 heading = Quaternion::AngleAxis(yaw, Vector3::Up()) * Vector3::Forward();
        Quaternion look = Quaternion::LookRotation(heading);
        EXPECT_TRUE(SameRotation(look, Quaternion::FromToRotation(Vector3::Forward(), heading)))
            << "yaw " << yaw;
        EXPECT_TRUE(SameRotation(look, Quaternion::Euler(0, yaw, 0))) << "yaw " << yaw;
    }
    // Off the level both still aim Forward the same way.
    for (Vector3 d : {Vector3(1, 2, 3), Vector3(-0.5f, -3, 0.2f), Vector3(0, 1, -1)}) {
        // Just the aimed axis is compared, because the two rotations may differ by a roll about
        // it.
        EXPECT_TRUE(Near(Quaternion::LookRotation(d) * Vector3::Forward(),
                         Quaternion::FromToRotation(Vector3::Forward(), d) * Vector3::Forward()))
            << "direction " << d;
    }
}

TEST(QuaternionTest, FromToRotationTakesShortestArc) {
    struct Case {
        Vector3 from, to;
    };
    const Case cases[] = {
        {Vector3::Forward(), Vector3::Right()},
        {Vector3::Up(), {1, 1, 0}},
        {{1, 2, 3}, {-2, 0.5f, 1}},
        {{0, 0, 2}, {0, 0, 5}},
        {Vector3::Forward(), {1e-4f, 0, 1}},
        // Opposite and nearly opposite vectors.
        {Vector3::Forward(), Vector3::Back()},
        {Vector3::Up(), Vector3::Down()},
        {Vector3::Right(), Vector3::Left()},
        {{1, 2, 3}, {-1, -2, -3}},
        {Vector3::Forward(), {1e-4f, 0, -1}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(IsUnit(q)) << c.from << " -> " << c.to << " gave " << q;
        // Lengths are left out of the comparison: from (0, 0, 2) to (0, 0, 5) is no turn at all.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized()))
            << c.from << " -> " << c.to << " gave " << q;
        // The shortest arc turns by exactly the angle between the two.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), q), Vector3::Angle(c.from, c.to),
                    2e-3f)
            << c.from << " -> " << c.to;
    }
    // A U-turn of a level heading is a yaw, not a roll over the top.
    Quaternion uTurn = Quaternion::FromToRotation(Vector3::Forward(), Vector3::Back());
    EXPECT_TRUE(Near(uTurn * Vector3::Up(), Vector3::Up()));
    // A zero vector gives no direction to turn from, so the result is the identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::Zero(), Vector3::Up()), Quaternion::Identity());
}

TEST(QuaternionTest, SlerpMovesAtConstantRateBetweenEndpoints) {
    const Quaternion a = Quaternion::Euler(10, 20, 30);
    const Quaternion b = Quaternion::Euler(-40, 100, 5);
    const float total = Quaternion::Angle(a, b);
    // The end points must lie well apart, or the fractions of the way below would vanish in the
    // 0.01 degree tolerance.
    ASSERT_GT(total, 10.0f);
    struct Case {
        float t, expectedFraction;
    };
    // The second number is how far along the arc the result should be. It differs from t just
    // outside 0 to 1, where Slerp stops: -1 gives 0 and 2 gives 1.
    const Case cases[] = {{0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {-1, 0}, {2, 1}};
    for (const Case& c : cases) {
        Quaternion s = Quaternion::Slerp(a, b, c.t);
        EXPECT_TRUE(IsUnit(s)) << "t " << c.t;
        EXPECT_NEAR(Quaternion::Angle(a, s), total * c.expectedFraction, 1e-2f) << "t " << c.t;
        // Together with the check above this also proves the result is on the arc: the two
        // distances add up to the total only there.
        EXPECT_NEAR(Quaternion::Angle(s, b), total * (1 - c.expectedFraction), 1e-2f)
            << "t " << c.t;
        // -b is the same rotation; the path must not take the long way round.
        Quaternion negB(-b.x, -b.y, -b.z, -b.w);
        EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negB, c.t), s)) << "t " << c.t;
        Quaternion l = Quaternion::Lerp(a, negB, c.t);
        EXPECT_TRUE(IsUnit(l)) << "t " << c.t;
        // Lerp does not keep a constant rate, so no fraction is checked, just that the distances
        // to both ends add up to the total.
        EXPECT_NEAR(Quaternion::Angle(a, l) + Quaternion::Angle(l, b), total, 1e-2f)
            << "lerp leaves the arc at t " << c.t;
    }
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 1), b));
    // Past the end the turn goes on at the same rate: 1.5 times 60 degrees is 90.
    EXPECT_TRUE(
        SameRotation(Quaternion::SlerpUnclamped(Quaternion::Identity(),
                                                Quaternion::AngleAxis(60, Vector3::Up()), 1.5f),
                     Quaternion::AngleAxis(90, Vector3::Up())));
    // Nearly equal inputs must not divide by a vanishing sine.
    Quaternion close = Quaternion::Euler(10, 20, 30.0001f);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, close, 0.5f), a, 1e-5f));
}

TEST(QuaternionTest, RotateTowardsNeverOvershoots) {
    const Quaternion target = Quaternion::Euler(30, 120, -45);
    Quaternion q = Quaternion::Identity();
    float remaining = Quaternion::Angle(q, target);
    int steps = 0;
    // The loop ends only because the last step returns the target itself; the cap keeps a rotation
    // that merely gets close from looping forever.
    while (q != target && steps < 100) {
        Quaternion next = Quaternion::RotateTowards(q, target, 7.0f);
        EXPECT_LE(Quaternion::Angle(q, next), 7.0f + 1e-3f) << "step " << steps;
        float left = Quaternion::Angle(next, target);
        // Each step must use up the full 7 degrees, or whatever is left when that is less.
        EXPECT_NEAR(left, std::fmax(0.0f, remaining - 7.0f), 1e-2f) << "step " << steps;
        remaining = left;
        q = next;
        ++steps;
    }
    EXPECT_EQ(q, target);
    // The number of steps must be the total angle over 7, rounded up, so none is wasted and none
    // is added at the end.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(Quaternion::Angle({}, target) / 7.0f)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(target, q, 0.0f), target));
}

TEST(QuaternionTest, AngleIgnoresSignAndScale) {
    struct Case {
        Quaternion a, b;
        float expected;
    };
    Quaternion q = Quaternion::Euler(20, 40, 60);
    // Negating or doubling a quaternion leaves its rotation as it was. A turn of 190 degrees is
    // 170 the other way round, so results stay within 180. For 0.01 degrees the cosine of the half
    // angle rounds to 1 in a float, and a formula built on the dot product alone would return 0.
    const Case cases[] = {
        {q, q, 0},
        {q, {-q.x, -q.y, -q.z, -q.w}, 0},
        {q, {2 * q.x, 2 * q.y, 2 * q.z, 2 * q.w}, 0},
        {{}, Quaternion::AngleAxis(170, {1, 1, 0}), 170},
        {{}, Quaternion::AngleAxis(190, {1, 1, 0}), 170},
        {Quaternion::AngleAxis(0.01f, Vector3::Up()), {}, 0.01f},
        {q, q * Quaternion::AngleAxis(35, {0, 1, 2}), 35},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-3f) << c.a << " to " << c.b;
    }
    EXPECT_FLOAT_EQ(Quaternion::Dot(q, q), 1.0f);
}

// ---------------------------------------------------------------------------------------------
// Scalars

TEST(MathfTest, ClampLerpAndInverseLerp) {
    EXPECT_EQ(Mathf::Clamp(5.0f, 0.0f, 3.0f), 3.0f);
    EXPECT_EQ(Mathf::Clamp(-1.0f, 0.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(2.0f, 0.0f, 3.0f), 2.0f);
    EXPECT_EQ(Mathf::Clamp(7, -2, 4), 4);
    EXPECT_EQ(Mathf::Clamp(-7, -2, 4), -2);
    EXPECT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    // Beyond the end the line is followed further: 2 + (4 - 2) * 1.5 = 5, where Lerp stops at 4.
    EXPECT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    struct Case {
        float a, b, v, expected;
    };
    // The ends may be given in falling order: (2.5 - 10) / (0 - 10) = 0.75. Results are held
    // within 0 to 1, and equal ends give 0 instead of a division by zero.
    const Case cases[] = {{0, 10, 2.5f, 0.25f}, {10, 0, 2.5f, 0.75f}, {0, 10, 20, 1},
                          {0, 10, -5, 0},       {3, 3, 3, 0},         {3, 3, 7, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::InverseLerp(c.a, c.b, c.v), c.expected)
            << "a " << c.a << " b " << c.b << " v " << c.v;
    }
}

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
    struct Case {
        float t, length, expected;
    };
    // Unlike fmod, the result is not negative for a negative t: -1 with length 3 gives 2. In the
    // tiny case 360 - 1e-8 rounds to 360 in a float, which is outside the range, so 0 is expected.
    // A length of 0 gives 0 and not NaN.
    const Case cases[] = {
        {5, 3, 2},
        {-1, 3, 2},
        {3, 3, 0},
        {0, 3, 0},
        {-7.5f, 2.5f, 0},
        {725, 360, 5},
        // Just below a multiple: rounding must not return the length itself.
        {-1e-8f, 360, 0},
        {1, 0, 0},
    };
    for (const Case& c : cases) {
        float r = Mathf::Repeat(c.t, c.length);
        EXPECT_FLOAT_EQ(r, c.expected) << "t " << c.t << " length " << c.length;
    }
}

TEST(MathfTest, DeltaAngleWrapsIntoHalfOpenRange) {
    struct Case {
        float current, target, expected;
    };
    // The range runs from -180, excluded, to 180, included, so half a turn reads 180 whichever way
    // it is given. From 1000 to -1000 is -2000, and six whole turns of 360 bring it to 160.
    const Case cases[] = {
        {0, 180, 180},         {0, -180, 180},          {180, 0, 180},  {-180, 180, 0},
        {0, 90, 90},           {10, 350, -20},          {350, 10, 20},  {0, 540, 180},
        {720, 0, 0},           {0, -179, -179},         {0, 181, -179}, {1000, -1000, 160},
        {0, 179.99f, 179.99f}, {0, -179.99f, -179.99f},
    };
    for (const Case& c : cases) {
        float d = Mathf::DeltaAngle(c.current, c.target);
        EXPECT_NEAR(d, c.expected, 1e-4f) << "from " << c.current << " to " << c.target;
        EXPECT_TRUE(d > -180.0f && d <= 180.0f) << "from " << c.current << " to " << c.target;
    }
}

TEST(MathfTest, MoveTowardsStopsAtTargetAndAngleVersionTakesShortWay) {
    struct Case {
        float current, target, maxDelta, expected, expectedAngle;
    };
    // From 350 to 10 the plain version walks down through 345, while the angle version goes up
    // across the seam to 355. With a step of 30 the 20 degrees left are covered at once, and the
    // result is the target as given, 10 and not 370.
    const Case cases[] = {
        {0, 10, 3, 3, 3},        {0, 10, 20, 10, 10},    {5, -5, 2, 3, 3},
        {350, 10, 5, 345, 355},  {350, 10, 30, 320, 10}, {10, 350, 5, 15, 5},
        {0, 180, 200, 180, 180}, {0, 370, 4, 4, 4},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << "from " << c.current << " to " << c.target << " by " << c.maxDelta;
        EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(c.current, c.target, c.maxDelta), c.expectedAngle)
            << "angle from " << c.current << " to " << c.target << " by " << c.maxDelta;
    }
}

TEST(MathfTest, SignAndApproximately) {
    // Zero counts as positive, whatever its own sign, so Sign never returns 0 here.
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-1e-30f), -1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    struct Case {
        float a, b;
        bool expected;
    };
    // The tolerance grows with the numbers: 0.5 apart is equal at a million, while 1e-5 is already
    // different from 0.
    const Case cases[] = {{1, 1.0000001f, true}, {1, 1.00001f, false},      {0, 1e-7f, true},
                          {0, 1e-5f, false},     {1e6f, 1e6f + 0.5f, true}, {1e6f, 1e6f + 2, false},
                          {-3, 3, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " ~ " << c.b;
        // The order of the arguments must not matter, so each pair is tried both ways.
        EXPECT_EQ(Mathf::Approximately(c.b, c.a), c.expected) << c.b << " ~ " << c.a;
    }
}

TEST(MathfTest, RoundToIntSendsHalvesToEven) {
    struct Case {
        float v;
        int expected;
    };
    // A half goes to the even neighbour: 12.5 to 12 but 17.5 to 18. Values too large for an int
    // stop at its limits and NaN becomes 0; a plain cast of these would be undefined behaviour in
    // C++.
    const Case cases[] = {
        {12.5f, 12},
        {17.5f, 18},
        {-2.5f, -2},
        {0.5f, 0},
        {1.5f, 2},
        {-0.5f, 0},
        {-1.5f, -2},
        {2.4999f, 2},
        {-2.6f, -3},
        {3.0f, 3},
        {1e10f, INT_MAX},
        {-1e10f, INT_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.v), c.expected) << "v " << c.v;
    }
}

// Expected values were worked out step by step in single precision by an independent script.
TEST(MathfTest, SmoothDampFollowsReferenceSteps) {
    // What value and velocity should be after one call. Each row of steps starts from the result
    // of the row before it.
    struct Step {
        float value, velocity;
    };
    struct Case {
        const char* name;
        float current, target, velocity, smoothTime, maxSpeed, dt;
        std::vector<Step> steps;
    };
    // Not passed to the maths code: it tells the loop below to call the overload without a speed
    // limit.
    const float noLimit = -1;
    // In the last case the limit makes the first step treat the 100 to go as 1 * 1 = 1, a tenth of
    // the 10 in the first case, and its first value and velocity are a tenth of that case's.
    const Case cases[] = {
        {"rising from rest",
         0,
         10,
         0,
         1,
         noLimit,
         0.1f,
         {{0.172634125f, 3.27578855f},
          {0.610557556f, 5.36539507f},
          {1.21204948f, 6.59096241f},
          {1.90352535f, 7.19686699f}}},
        {"falling against initial velocity",
         5,
         -3,
         2,
         0.3f,
         noLimit,
         0.02f,
         {{4.97135592f, -4.70734024f},
          {4.82551718f, -9.77338219f},
          {4.59214926f, -13.5031147f},
          {4.2953434f, -16.1509914f}}},
        {"speed limited",
         0,
         100,
         0,
         1,
         1,
         0.1f,
         {{0.0172634125f, 0.327578872f},
          {0.0613538623f, 0.542194724f},
          {0.123020232f, 0.682801902f},
          {0.196201444f, 0.774921775f}}},
    };
    for (const Case& c : cases) {
        float value = c.current;
        // SmoothDamp reads and updates this through a reference. It must carry over from step to
        // step, and start afresh for each case.
        float velocity = c.velocity;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            value =
                c.maxSpeed == noLimit
                    ? Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.dt)
                    : Mathf::SmoothDamp(value, c.target, velocity, c.smoothTime, c.maxSpeed, c.dt);
            EXPECT_FLOAT_EQ(value, c.steps[i].value) << c.name << ", step " << i;
            EXPECT_FLOAT_EQ(velocity, c.steps[i].velocity) << c.name << ", step " << i;
        }
    }
}

TEST(MathfTest, SmoothDampSnapsOnceItWouldPassTheTarget) {
    struct Case {
        const char* name;
        float current, target, velocity;
        float expectedValue, expectedVelocity;
    };
    // The side the value starts from decides. From below, a result above the target snaps to it;
    // from the target or above, a result at or below it does. A snap also sets the velocity to 0,
    // so the next step does not start off past the target.
    const Case cases[] = {
        {"overshoot upwards", 0, 1, 50, 1, 0},
        {"overshoot downwards", 5, 0, -100, 0, 0},
        {"at target at rest", 2, 2, 0, 2, 0},
        {"at target moving down", 2, 2, -1, 2, 0},
        // The step is below float resolution, so the result equals the target: that snaps too.
        {"at target drifting imperceptibly", 1000, 1000, 1e-6f, 1000, 0},
        // At the target but moving up the result is above it, which does not count as passing.
        {"at target moving up", 2, 2, 1, 2.08189464f, 0.655157745f},
    };
    for (const Case& c : cases) {
        float velocity = c.velocity;
        float value = Mathf::SmoothDamp(c.current, c.target, velocity, 1.0f, 0.1f);
        EXPECT_FLOAT_EQ(value, c.expectedValue) << c.name;
        EXPECT_FLOAT_EQ(velocity, c.expectedVelocity) << c.name;
    }
    // A zero smoothing time is treated as 0.0001 s: the value all but arrives, without NaN.
    float velocity = 0;
    EXPECT_NEAR(Mathf::SmoothDamp(0, 10, velocity, 0.0f, 0.1f), 10.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(velocity)) << velocity;
}

TEST(MathfTest, SmoothDampApproachesWithoutPassing) {
    float value = 0;
    float velocity = 0;
    // 300 frames at 1/60 s are 5 s, ten times the smoothing time, which is enough to come within
    // 0.001 of the target.
    for (int frame = 0; frame < 300; ++frame) {
        float next = Mathf::SmoothDamp(value, 10, velocity, 0.5f, 1.0f / 60.0f);
        // Fatal, so the first frame that moves backwards is reported without hundreds of follow-up
        // failures.
        ASSERT_GE(next, value) << "frame " << frame;
        ASSERT_LE(next, 10.0f) << "frame " << frame;
        value = next;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
}

TEST(MathfTest, SmoothDampAngleTakesTheShortWayAcrossTheSeam) {
    struct Case {
        // The same angle as target, written with the whole turns that bring it closest to current:
        // seen from 350, 10 becomes 370.
        float current, target, nearestTarget;
    };
    const Case cases[] = {{350, 10, 370}, {10, 350, -10}, {-170, 170, -190}, {90, 100, 100}};
    for (const Case& c : cases) {
        float velocity = 0;
        float plainVelocity = 0;
        float first = Mathf::SmoothDampAngle(c.current, c.target, velocity, 0.5f, 0.1f);
        float plain = Mathf::SmoothDamp(c.current, c.nearestTarget, plainVelocity, 0.5f, 0.1f);
        // Compared without tolerance: the angle version must do the very same arithmetic as plain
        // SmoothDamp aimed at the nearest equal angle.
        EXPECT_EQ(first, plain) << "from " << c.current << " to " << c.target;
        EXPECT_EQ(velocity, plainVelocity) << "from " << c.current << " to " << c.target;
        EXPECT_EQ(first > c.current, c.nearestTarget > c.current)
            << "from " << c.current << " to " << c.target << " went the long way: " << first;
        float value = first;
        for (int i = 0; i < 200; ++i) {
            value = Mathf::SmoothDampAngle(value, c.target, velocity, 0.5f, 0.1f);
        }
        // The value is not wrapped on the way and may settle near 370 instead of 10, so the
        // difference is taken modulo a whole turn.
        EXPECT_NEAR(Mathf::DeltaAngle(value, c.target), 0.0f, 1e-3f);
    }
    float velocity = 0;
    // The way to go is 20 degrees up to 370, so the first step rises from 350 and the velocity is
    // positive.
    EXPECT_FLOAT_EQ(Mathf::SmoothDampAngle(350, 10, velocity, 0.5f, 0.1f), 351.231232f);
    EXPECT_FLOAT_EQ(velocity, 21.4500217f);
}

}  // namespace
}  // namespace aero
