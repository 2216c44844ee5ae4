#pragma once

#include <cstdint>

namespace aero {

/// The goal of one level: destroy a number of enemy aircraft and stay alive for an expected time.
struct Goal {
    std::int32_t numberOfEnemiesToKill = 0;
    float expectedTime = 0.f;  // seconds

    /// The goal's kills per 100 seconds: (kills × 100, an integer product) ÷ expectedTime.
    float finalScore() const;
};

}  // namespace aero
