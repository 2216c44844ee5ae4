/*
 * Holds a pair of floats with inline arithmetic on it, taking and returning vectors by value.
 * Lengths build on SqrMagnitude, so a square root is taken only where the true length is needed.
 * The static helpers return a new vector, while the compound assignments change the object in
 * place and return it for chaining.
 */
#pragma once

#include <cmath>
#include <ostream>

#include "engine/math/mathf.h"

namespace aero {

struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x0, float y0) : x(x0), y(y0) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Right() { return {1, 0}; }
    static constexpr Vector2 Left() { return {-1, 0}; }

    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    /// Unit vector in the same direction; vectors shorter than 1e-5 give zero.
    Vector2 Normalized() const {
        float m = Magnitude();
        // A NaN length fails this comparison too, so it also gives zero.
        return m > 1e-5f ? Vector2(x / m, y / m) : Zero();
    }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    /// t is clamped to [0, 1].
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
    // A t outside [0, 1] extrapolates along the same line: from (0, 0) to (1, 3), t = 2 gives (2,
    // 6).
    static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static Vector2 ClampMagnitude(Vector2 v, float maxLength) {
        float sqr = v.SqrMagnitude();
        // Comparing squares avoids the root for vectors already short enough. (3, 4) limited to 2
        // has 25 > 4 and is scaled by 2 / 5 to (1.2, 1.6). A zero vector never passes this test,
        // so the division below cannot meet a zero length.
        if (sqr > maxLength * maxLength) {
            return v * (maxLength / std::sqrt(sqr));
        }
        return v;
    }
    /// Moves current towards target by at most maxDistanceDelta without passing it.
    static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDistanceDelta) {
        Vector2 delta = target - current;
        float dist = delta.Magnitude();
        // The zero test matters when maxDistanceDelta is negative: the first test then fails even
        // at the target, and the division below would be by zero.
        if (dist <= maxDistanceDelta || dist == 0.0f) {
            return target;
        }
        // From (0, 0) towards (3, 4) by 1, the factor is 1 / 5 and the result (0.6, 0.8); a
        // negative step moves away.
        return current + delta * (maxDistanceDelta / dist);
    }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 v, float s) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 v) { return {v.x * s, v.y * s}; }
    friend constexpr Vector2 operator/(Vector2 v, float s) { return {v.x / s, v.y / s}; }
    /// Exact comparison; use a tolerance in tests and game logic.
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }
};

inline std::ostream& operator<<(std::ostream& os, Vector2 v) {
    return os << '(' << v.x << ", " << v.y << ')';
}

}  // namespace aero
