#pragma once

#include "engine/input/input_device.h"

namespace aero {

/// Keys by name as in "<Keyboard>/name": letters "a".."z", digits "0".."9", "space", "enter",
/// "tab", "escape", "backspace", arrows "leftArrow" etc., modifiers "leftShift", "rightCtrl",
/// "leftAlt", "leftMeta" …, punctuation ("comma", "slash", "leftBracket" …), navigation
/// ("home", "pageUp", "delete" …), "numpad0".."numpad9" and the numpad operators, "f1".."f12".
/// "shift", "ctrl", "alt", "meta" and "anyKey" are read-only: pressed while any of their keys is.
class Keyboard : public InputDevice {
  private:
    friend class InputSystem;
    Keyboard(InputSystem& system, std::string name, bool isVirtual);
};

}  // namespace aero
