#pragma once

#include <array>

#include "engine/input/input_device.h"
#include "engine/math/vector2.h"

namespace aero {

/// Ten fingers "touch0".."touch9", each with "press" (button), "position" (2D, screen pixels) and
/// "delta" (2D, back to zero in the first frame with no movement), with "/x" and "/y". The first
/// finger is also "primaryTouch/…" and the screen's own "press", "position" and "delta".
class Touchscreen : public InputDevice {
  public:
    static constexpr int kMaxTouches = 10;

    /// The finger goes down at `position`. Fingers are 0..9; std::out_of_range otherwise.
    void BeginTouch(int finger, Vector2 position);
    /// Queues the new position and the movement since the finger's previous queued position.
    void MoveTouch(int finger, Vector2 position);
    void EndTouch(int finger);

  private:
    friend class InputSystem;
    Touchscreen(InputSystem& system, std::string name, bool isVirtual);

    static std::string Finger(int finger, const char* leaf);

    std::array<Vector2, kMaxTouches> queuedPositions_{};
};

}  // namespace aero
