/*
 * Builds the keyboard as a plain input device whose controls come from the "Keyboard" layout.
 */
#include "engine/input/keyboard.h"

#include "engine/input/device_layout.h"

namespace aero {

Keyboard::Keyboard(InputSystem& system, std::string name, bool isVirtual)
    : InputDevice(system, *detail::FindLayout("Keyboard"), std::move(name), isVirtual) {}

}  // namespace aero
