#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_control.h"
#include "engine/math/vector2.h"

namespace aero {

class InputSystem;

namespace detail {
struct DeviceLayout;
}

/// A device of one layout (keyboard, mouse, gamepad, touchscreen) with its controls. Devices are
/// owned by the InputSystem: the real ones exist from its start, and on-screen controls add one
/// virtual device per layout. Every helper here queues input; it takes effect when the input
/// system delivers it at the start of the next frame.
class InputDevice {
  public:
    virtual ~InputDevice();
    InputDevice(const InputDevice&) = delete;
    InputDevice& operator=(const InputDevice&) = delete;

    /// "Keyboard", "Mouse", "Gamepad" or "Touchscreen".
    const std::string& Layout() const;
    const std::string& Name() const { return name_; }
    /// True for the devices that on-screen controls write to.
    bool IsVirtual() const { return virtual_; }
    InputSystem& System() const { return system_; }

    /// In layout order; child controls follow their parent.
    const std::vector<std::unique_ptr<InputControl>>& Controls() const { return controls_; }
    /// By name or alias, case-insensitive ("w", "leftStick/x"); std::invalid_argument if unknown.
    InputControl& GetControl(std::string_view name) const;
    InputControl* TryGetControl(std::string_view name) const;

    /// Queues a value for a control of this device; std::invalid_argument for an unknown or
    /// read-only control or a value of the wrong kind (a float for a 2D control or the reverse).
    void Queue(std::string_view control, float value);
    void Queue(std::string_view control, Vector2 value);
    void Press(std::string_view control) { Queue(control, 1.0f); }
    void Release(std::string_view control) { Queue(control, 0.0f); }

  protected:
    InputDevice(InputSystem& system, const detail::DeviceLayout& layout, std::string name,
                bool isVirtual);

  private:
    friend class InputControl;
    friend class InputSystem;

    /// The controls whose value can change when `control` is written (itself included), in
    /// layout order.
    const std::vector<InputControl*>& Affected(const InputControl& control) const;
    std::size_t IndexOf(const InputControl& control) const;

    InputSystem& system_;
    const detail::DeviceLayout& layout_;
    std::string name_;
    bool virtual_;
    std::vector<float> state_;
    std::vector<std::unique_ptr<InputControl>> controls_;
    std::vector<std::vector<InputControl*>> affected_;
};

}  // namespace aero
