#pragma once

#include "engine/core/engine.h"

namespace aero::test {

/// One frame of the 60 fps clock that headless runs use.
inline constexpr double kFrame = 1.0 / 60.0;
/// A frame length exact in binary, for tests that add up many frames and compare the sum exactly.
inline constexpr double kBinaryFrame = 1.0 / 64.0;

/// Drives an engine frame by frame on the exact 60 fps clock that headless runs use.
class FrameClock {
  public:
    explicit FrameClock(Engine& engine) : engine_(engine) {}

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine_.AdvanceTo(static_cast<double>(++frame_) / 60.0);
        }
    }
    /// Runs frames until the clock has reached `clock`.
    void Until(double clock) {
        while (static_cast<double>(frame_) / 60.0 < clock - 1e-9) {
            Frames(1);
        }
    }
    void Seconds(double seconds) { Until(Now() + seconds); }
    double Now() const { return static_cast<double>(frame_) / 60.0; }
    /// Frames run so far: the clock is this over 60.
    int Frame() const { return frame_; }

  private:
    Engine& engine_;
    int frame_ = 0;
};

}  // namespace aero::test
