#pragma once

#include <string>

namespace aero::detail {

/// This layer's keyboard control name for an SDL keycode, or empty when it has none.
std::string KeyName(int sdlKeycode);
/// The gamepad control name of an SDL game controller button, or empty.
std::string GamepadButtonName(int sdlButton);

}  // namespace aero::detail
