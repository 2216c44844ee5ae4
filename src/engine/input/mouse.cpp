/*
 * Turns absolute pointer positions into queued movement and position values on a mouse device.
 */
#include "engine/input/mouse.h"

#include "engine/input/device_layout.h"

namespace aero {

Mouse::Mouse(InputSystem& system, std::string name, bool isVirtual)
    : InputDevice(system, *detail::FindLayout("Mouse"), std::move(name), isVirtual) {}

void Mouse::MoveTo(Vector2 position) {
    // Taken before queuedPosition_ is overwritten: moving from (10, 5) to (13, 4) queues (3, -1).
    Queue("delta", position - queuedPosition_);
    Queue("position", position);
    queuedPosition_ = position;
}

}  // namespace aero
