#pragma once

#include <cstdint>

namespace aero {

/// splitmix64 for laying out scenery: small, fast and separate from the game's random sequence,
/// so decoration never changes what a seeded run does.
class SceneryRandom {
  public:
    explicit SceneryRandom(std::uint64_t seed) : state_(seed) {}

    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    /// Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

  private:
    std::uint64_t state_;
};

}  // namespace aero
