#pragma once

#include <string>
#include <string_view>

namespace aero {

/// A parsed control path such as "<Gamepad>/leftStick/x": a device layout in angle brackets, then
/// the control's name within it. Names match case-insensitively and aliases are accepted
/// ("<Gamepad>/a" is "<Gamepad>/buttonSouth"); the parsed path holds the canonical spelling.
struct InputControlPath {
    std::string layout;   // "Gamepad"
    std::string control;  // "leftStick/x"

    /// Throws std::invalid_argument naming `path` when it is malformed or names no known control.
    static InputControlPath Parse(std::string_view path);
    /// "<Gamepad>/leftStick/x".
    std::string ToString() const;

    friend bool operator==(const InputControlPath&, const InputControlPath&) = default;
};

}  // namespace aero
