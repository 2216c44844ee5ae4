#pragma once

#include <string>

#include "engine/input/input_control_type.h"
#include "engine/math/vector2.h"

namespace aero {

class InputDevice;

namespace detail {
struct ControlDef;
}

/// One named control of a device ("w", "leftStick", "leftStick/x"). Controls belong to their device
/// and live as long as it; values change only when the input system delivers queued input.
class InputControl {
  public:
    /// A button counts as pressed at or above this actuation.
    static constexpr float kPressPoint = 0.5f;

    InputControl(const InputControl&) = delete;
    InputControl& operator=(const InputControl&) = delete;

    /// The name within the device, canonical spelling: "leftStick/x".
    const std::string& Name() const;
    /// "<Gamepad>/leftStick/x".
    std::string Path() const;
    InputDevice& Device() const { return device_; }
    InputControlType Type() const;
    /// Derived controls ("<Keyboard>/shift", "<Gamepad>/leftStick/up") can be read, not written.
    bool IsReadOnly() const;

    /// A button's or axis's value; std::logic_error for a 2D control.
    float ReadFloat() const;
    /// A 2D control's value; std::logic_error for a button or axis.
    Vector2 ReadVector2() const;
    /// How far the control is actuated: |value| or the 2D value's length.
    float Magnitude() const;
    bool IsPressed() const { return Magnitude() >= kPressPoint; }

  private:
    friend class InputDevice;
    friend class InputSystem;
    InputControl(InputDevice& device, const detail::ControlDef& def) : device_(device), def_(def) {}

    /// The value as a 2D vector; a button's or axis's value is x.
    Vector2 Raw() const;
    void Write(Vector2 value);

    InputDevice& device_;
    const detail::ControlDef& def_;
};

}  // namespace aero
