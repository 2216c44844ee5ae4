#pragma once

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace aero {

/// x right, y up, z forward (a left-handed frame).
struct Vector3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x0, float y0, float z0) : x(x0), y(y0), z(z0) {}
    /// Implicit on purpose: 2D values are used as 3D ones in the z = 0 plane.
    constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}
    constexpr explicit Vector3(Vector2 v, float z0) : x(v.x), y(v.y), z(z0) {}

    constexpr Vector2 ToVector2() const { return {x, y}; }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Zero();
    }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    /// The usual formula; in this frame Cross(Right, Up) == Forward.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    /// t is clamped to [0, 1].
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }

    /// Zero when onNormal is (nearly) zero.
    static constexpr Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sqr = Dot(onNormal, onNormal);
        if (sqr < 1e-15f) {
            return Zero();
        }
        return onNormal * (Dot(v, onNormal) / sqr);
    }
    static constexpr Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
        return v - Project(v, planeNormal);
    }

    /// Unsigned angle in degrees, [0, 180]; 0 when either vector is (nearly) zero.
    static float Angle(Vector3 from, Vector3 to) {
        if (from.SqrMagnitude() < 1e-15f || to.SqrMagnitude() < 1e-15f) {
            return 0.0f;
        }
        // atan2 keeps precision for tiny and near-180 angles, where acos of the dot does not.
        return std::atan2(Cross(from, to).Magnitude(), Dot(from, to)) * Mathf::Rad2Deg;
    }
    /// Angle in degrees, positive when turning from `from` to `to` is a positive rotation
    /// about `axis` (clockwise as seen from its tip).
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
        return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
    }

    /// Moves current towards target by at most maxDistanceDelta without passing it.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDistanceDelta) {
        Vector3 delta = target - current;
        float dist = delta.Magnitude();
        if (dist <= maxDistanceDelta || dist == 0.0f) {
            return target;
        }
        return current + delta * (maxDistanceDelta / dist);
    }

    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        if (sqr > maxLength * maxLength) {
            return v * (maxLength / std::sqrt(sqr));
        }
        return v;
    }

    /// Turns current's direction towards target's by at most maxRadiansDelta and moves its length
    /// towards target's by at most maxMagnitudeDelta; neither overshoots. Negative deltas turn or
    /// shrink away, the turn stopping once it points directly away.
    static Vector3 RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                 float maxMagnitudeDelta);

    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3& operator+=(Vector3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(Vector3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr Vector3& operator/=(float s) {
        x /= s;
        y /= s;
        z /= s;
        return *this;
    }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) {
        return {a.x + b.x, a.y + b.y, a.z + b.z};
    }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) {
        return {a.x - b.x, a.y - b.y, a.z - b.z};
    }
    friend constexpr Vector3 operator*(Vector3 v, float s) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 v) { return {v.x * s, v.y * s, v.z * s}; }
    friend constexpr Vector3 operator/(Vector3 v, float s) { return {v.x / s, v.y / s, v.z / s}; }
    /// Exact comparison; use a tolerance in tests and game logic.
    friend constexpr bool operator==(Vector3 a, Vector3 b) {
        return a.x == b.x && a.y == b.y && a.z == b.z;
    }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }
};

inline std::ostream& operator<<(std::ostream& os, Vector3 v) {
    return os << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

namespace detail {

/// A unit vector perpendicular to the unit vector n, preferring one in the horizontal plane.
inline Vector3 AnyPerpendicular(Vector3 n) {
    Vector3 p = Vector3::Cross(Vector3::Up(), n);
    if (p.SqrMagnitude() < 1e-6f) {
        p = Vector3::Cross(Vector3::Right(), n);
    }
    return p.Normalized();
}

}  // namespace detail

inline Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                                      float maxMagnitudeDelta) {
    float currentLength = current.Magnitude();
    float targetLength = target.Magnitude();
    // Without two directions there is nothing to turn; only the length can move.
    if (currentLength < 1e-5f || targetLength < 1e-5f) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    Vector3 from = current / currentLength;
    Vector3 to = target / targetLength;
    float length =
        std::max(0.0f, Mathf::MoveTowards(currentLength, targetLength, maxMagnitudeDelta));
    float cosAngle = Mathf::Clamp(Dot(from, to), -1.0f, 1.0f);
    float angle = std::atan2(Cross(from, to).Magnitude(), cosAngle);
    if (angle <= maxRadiansDelta) {
        return length == targetLength ? target : to * length;
    }
    Vector3 side = to - from * cosAngle;
    float sideLength = side.Magnitude();
    side = sideLength > 1e-6f ? side / sideLength : detail::AnyPerpendicular(from);
    float turn = std::max(maxRadiansDelta, angle - Mathf::PI);
    return (from * std::cos(turn) + side * std::sin(turn)) * length;
}

}  // namespace aero
