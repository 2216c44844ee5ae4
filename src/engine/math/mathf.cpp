#include "engine/math/mathf.h"

#include <algorithm>
#include <climits>

namespace aero::Mathf {

namespace {

// One step of the critically damped smoothing. `limitSpeed` selects the clamped variant; the
// unlimited one must not clamp at all, because current - (current - target) can differ from
// target by a rounding step.
float SmoothDampStep(float current, float target, float& velocity, float smoothTime,
                     bool limitSpeed, float maxSpeed, float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;
    if (limitSpeed) {
        float maxChange = maxSpeed * smoothTime;
        change = Clamp(change, -maxChange, maxChange);
        target = current - change;
    }
    float k = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * k) * e;
    float result = target + (change + k) * e;
    // "At or below" on purpose: with the target equal to current and no upward velocity the
    // value snaps and the velocity is cleared.
    bool passed = originalTarget > current ? result > originalTarget : result <= originalTarget;
    if (passed) {
        result = originalTarget;
        velocity = 0.0f;
    }
    return result;
}

}  // namespace

float Repeat(float t, float length) {
    if (!(length > 0.0f)) {
        return 0.0f;
    }
    float r = t - std::floor(t / length) * length;
    // Rounding can land exactly on length (or a hair outside) for values just below a multiple.
    if (r >= length || r < 0.0f) {
        return 0.0f;
    }
    return r;
}

float DeltaAngle(float current, float target) {
    // In double so that the wrap is exact for the float inputs; only the final value rounds.
    double d = std::fmod(static_cast<double>(target) - static_cast<double>(current), 360.0);
    if (d > 180.0) {
        d -= 360.0;
    } else if (d <= -180.0) {
        d += 360.0;
    }
    float r = static_cast<float>(d);
    // A value a hair above -180 can round onto it; -180 and 180 are the same angle.
    return r <= -180.0f ? 180.0f : r;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) {
        return target;
    }
    return MoveTowards(current, current + delta, maxDelta);
}

int RoundToInt(float v) {
    if (std::isnan(v)) {
        return 0;
    }
    float r = std::nearbyint(v);
    if (r >= 2147483648.0f) {
        return INT_MAX;
    }
    if (r < -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(r);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    return SmoothDampStep(current, target, velocity, smoothTime, false, 0.0f, deltaTime);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    return SmoothDampStep(current, target, velocity, smoothTime, true, maxSpeed, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, deltaTime);
}

float SmoothDampAngle(float current, float target, float& velocity, float smoothTime,
                      float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, velocity, smoothTime, maxSpeed, deltaTime);
}

}  // namespace aero::Mathf
