/*
 * Constructs an input device from the built-in "Gamepad" layout, which FindLayout always finds.
 */
#include "engine/input/gamepad.h"

#include "engine/input/device_layout.h"

namespace aero {

Gamepad::Gamepad(InputSystem& system, std::string name, bool isVirtual)
    : InputDevice(system, *detail::FindLayout("Gamepad"), std::move(name), isVirtual) {}

}  // namespace aero
