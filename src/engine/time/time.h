#pragma once

#include <cstdint>

namespace aero {

/// The current engine's clock, as game code reads it.
class Time {
  public:
    /// Seconds since the game started; inside a fixed step, that step's time.
    static float Now();
    static double NowPrecise();
    /// The frame time, or 0.02 inside a fixed step.
    static float DeltaTime();
    static float FixedDeltaTime();
    static std::uint64_t FrameCount();
};

}  // namespace aero
