#pragma once

#include "engine/input/input_device.h"
#include "engine/math/vector2.h"

namespace aero {

/// "position" (2D, screen pixels), "delta" and "scroll" (2D; each reports the movement of its
/// event and returns to zero in the first frame with no new movement), each with "/x" and "/y";
/// buttons "leftButton", "rightButton", "middleButton", "forwardButton", "backButton".
class Mouse : public InputDevice {
  public:
    /// Queues the new position and the movement from the previous queued position.
    void MoveTo(Vector2 position);
    void Scroll(Vector2 amount) { Queue("scroll", amount); }

  private:
    friend class InputSystem;
    Mouse(InputSystem& system, std::string name, bool isVirtual);

    Vector2 queuedPosition_;
};

}  // namespace aero
