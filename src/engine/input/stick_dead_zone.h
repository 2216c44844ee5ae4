#pragma once

#include "engine/math/vector2.h"

namespace aero {

/// A radial dead zone for an analog stick: a deflection shorter than `radius` reads as rest, and
/// the rest of the travel is stretched over the whole range, so moving off the edge of the zone
/// starts from 0 and the rim still reads 1. The direction is kept, so a diagonal is not bent
/// towards an axis (which a dead zone per axis would do).
struct StickDeadZone {
    /// Worn sticks drift up to about a tenth of their travel at rest.
    static constexpr float kDefaultRadius = 0.15f;
    /// Above this a dead zone would swallow most of the stick.
    static constexpr float kMaxRadius = 0.9f;

    /// The stored setting (a float) that the window build reads at start-up; without it the
    /// default holds.
    static constexpr const char* kSettingKey = "StickDeadZone";

    float radius = kDefaultRadius;

    /// `raw` with the zone applied; the result's length is at most 1.
    Vector2 Apply(Vector2 raw) const;
};

}  // namespace aero
