#pragma once

#include <cmath>
#include <limits>

namespace aero {

/// Scalar helpers shared by the engine and the game. Angles are in degrees unless a name says
/// otherwise.
namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
/// Smallest positive normal float: a guard against division by zero, not a comparison
/// tolerance (use Approximately for that).
inline constexpr float Epsilon = std::numeric_limits<float>::min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();

constexpr float Clamp(float v, float lo, float hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

constexpr int Clamp(int v, int lo, int hi) {
    if (v < lo) {
        return lo;
    }
    if (v > hi) {
        return hi;
    }
    return v;
}

constexpr float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

/// t is clamped to [0, 1].
constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
constexpr float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}

/// Where v lies between a and b, clamped to [0, 1]; 0 when a == b.
constexpr float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}

/// 1 for zero and positive values (negative zero included), -1 otherwise.
constexpr float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

/// Moves current towards target by at most maxDelta without passing it; a negative maxDelta
/// moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    return current + Sign(target - current) * maxDelta;
}

/// True when a and b differ by at most 1e-6, relative to the larger magnitude once it exceeds 1.
inline bool Approximately(float a, float b) {
    float scale = std::fmax(1.0f, std::fmax(std::fabs(a), std::fabs(b)));
    return std::fabs(b - a) <= 1e-6f * scale;
}

/// Wraps t into [0, length); length must be positive (0 is returned otherwise).
float Repeat(float t, float length);

/// Signed difference from current to target, wrapped into (-180, 180].
float DeltaAngle(float current, float target);

/// Like MoveTowards, but takes the short way round the circle; the result is not wrapped.
float MoveTowardsAngle(float current, float target, float maxDelta);

/// Nearest integer, halves to even (std::nearbyint in the default rounding mode); saturates at
/// the int range, NaN gives 0.
int RoundToInt(float v);

/// Critically damped smoothing of current towards target; velocity is the caller's state.
/// Snaps to the target (velocity 0) once a step would pass it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
/// As above, with the rate of change limited to maxSpeed.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime);
/// Smooth-damps towards the nearest equivalent of target (short way round); the result is not
/// wrapped into [0, 360).
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime);
float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime);

}  // namespace Mathf
}  // namespace aero
