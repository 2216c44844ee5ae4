#pragma once

#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {

/// The game's one random generator (xoshiro128** seeded through splitmix64). Every draw is
/// built from integer and correctly rounded float operations only, so a seed gives the same
/// sequence on every platform and standard library. Main thread only.
class Random {
  public:
    /// Seed in effect until InitState is first called, so runs and tests are reproducible.
    static constexpr uint64_t DefaultSeed = 0;

    /// Restarts the sequence; the same seed always gives the same draws.
    static void InitState(uint64_t seed);
    /// Uniform in [minInclusive, maxInclusive], both ends reachable; swapped when min > max.
    static float Range(float minInclusive, float maxInclusive);
    /// Uniform in [minInclusive, maxExclusive); minInclusive when maxExclusive <= minInclusive.
    static int Range(int minInclusive, int maxExclusive);
    /// Uniform in [0, 1], both ends included (steps of 1 / (2^24 - 1)).
    static float Value();
    /// Uniform over the unit disc, edge included.
    static Vector2 InsideUnitCircle();
    /// Uniform over the surface of the unit sphere.
    static Vector3 OnUnitSphere();
    /// Uniform over the unit ball, surface included.
    static Vector3 InsideUnitSphere();
};

}  // namespace aero
