#pragma once

#include "engine/input/input_device.h"

namespace aero {

/// The standard gamepad: face buttons "buttonSouth"/"buttonEast"/"buttonWest"/"buttonNorth"
/// (also "a"/"b"/"x"/"y" and "cross"/"circle"/"square"/"triangle"), "leftShoulder",
/// "rightShoulder", analog "leftTrigger"/"rightTrigger" (0..1), "start", "select",
/// "leftStickPress", "rightStickPress", sticks "leftStick"/"rightStick" (2D, y up, with "/x", "/y"
/// and read-only "/up", "/down", "/left", "/right"), and "dpad" (2D, made of the buttons
/// "dpad/up", "dpad/down", "dpad/left", "dpad/right"; also "dpad/x" and "dpad/y").
class Gamepad : public InputDevice {
  private:
    friend class InputSystem;
    Gamepad(InputSystem& system, std::string name, bool isVirtual);
};

}  // namespace aero
