#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {

/// A generator for what is only seen (effects), apart from the game's one Random, so that adding
/// or changing an effect never changes what a seeded run does. splitmix64; main thread only.
class VisualRandom {
  public:
    explicit VisualRandom(std::uint64_t seed = 0) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1].
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>((1u << 24) - 1); }
    /// Uniform in [lo, hi].
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }
    /// Uniform over the unit disc, by angle and the square root of a radius.
    Vector2 InsideUnitCircle() {
        const float angle = Value() * 6.2831853f;
        const float r = std::sqrt(Value());
        return {std::cos(angle) * r, std::sin(angle) * r};
    }
    /// Uniform over the unit sphere, by height and angle (Archimedes).
    Vector3 OnUnitSphere() {
        const float z = Range(-1.f, 1.f);
        const float angle = Value() * 6.2831853f;
        const float r = std::sqrt(std::max(0.f, 1.f - z * z));
        return {std::cos(angle) * r, std::sin(angle) * r, z};
    }

  private:
    std::uint64_t state_;
};

}  // namespace aero
