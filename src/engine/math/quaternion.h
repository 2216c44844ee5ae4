#pragma once

#include <ostream>

#include "engine/math/vector3.h"

namespace aero {

/// A rotation, with the standard formulas: q = (axis × sin(θ/2), cos(θ/2)) turns v into q v q⁻¹.
/// In the left-handed frame that makes a positive angle clockwise as seen from the tip of the
/// axis: AngleAxis(90, Up) turns Forward into Right.
struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x0, float y0, float z0, float w0) : x(x0), y(y0), z(z0), w(w0) {}

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }

    /// Degrees, applied Z first, then X, then Y:
    /// AngleAxis(y, Up) * AngleAxis(x, Right) * AngleAxis(z, Forward).
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 deg) { return Euler(deg.x, deg.y, deg.z); }
    /// The angles Euler would take to build this rotation, each in [0, 360). When x is ±90
    /// (y and z turn about the same line) all of the heading goes into y and z is 0.
    Vector3 EulerAngles() const;

    /// Identity for a (nearly) zero axis; the axis need not be unit length.
    static Quaternion AngleAxis(float deg, Vector3 axis);
    /// Rotation whose forward (+z) is `forward` and whose up is as close to `up` as possible.
    /// Identity for a zero forward. When forward is parallel to up, the up keeps the world
    /// right axis horizontal where it can (looking straight down gives Euler(90, 0, 0)).
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::Up());
    /// Shortest arc taking from's direction onto to's; opposite vectors turn 180 degrees about
    /// an axis perpendicular to `from`, preferring one near world up. Identity for zero vectors.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    /// Turns from towards to by at most maxDegreesDelta, never past it; a negative delta turns
    /// away.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);
    /// Spherical interpolation along the shorter way; t is clamped to [0, 1].
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Normalised linear interpolation along the shorter way; t is clamped to [0, 1].
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    /// Identity for a zero quaternion.
    static Quaternion Inverse(Quaternion q);
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    /// Angle in degrees, [0, 180], of the rotation taking a to b.
    static float Angle(Quaternion a, Quaternion b);

    /// Unit length; identity for a (nearly) zero quaternion.
    Quaternion Normalized() const;

    /// Hamilton product: (a * b) * v == a * (b * v), so b is applied first.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    /// Rotates v by q (q assumed unit length).
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = Vector3::Cross(u, v) * 2.0f;
        return v + t * q.w + Vector3::Cross(u, t);
    }
    /// Exact comparison; q and -q are the same rotation but compare unequal.
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

std::ostream& operator<<(std::ostream& os, Quaternion q);

}  // namespace aero
