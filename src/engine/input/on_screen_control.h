#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace aero {

class InputControl;

/// Lets a widget act as a device control: while enabled it owns the control at its path on the
/// virtual device of that layout (shared by all on-screen controls of the layout), and the values
/// it sends reach bindings to that path exactly as a real device's would, at the start of the next
/// frame. Being a separate device, it never overwrites the real device's value. Disabling sends
/// the control back to zero, so nothing stays held.
///
/// A subclass that overrides OnEnable or OnDisable must call these.
class OnScreenControl : public Behaviour {
  public:
    OnScreenControl() = default;
    explicit OnScreenControl(std::string controlPath);

    const std::string& ControlPath() const { return controlPath_; }
    /// std::invalid_argument for an unknown or read-only path. While enabled, the old control is
    /// sent to zero and the new one taken over.
    void SetControlPath(std::string controlPath);
    /// Null while disabled or without a path.
    InputControl* Control() const { return control_; }

    /// Ignored while disabled; std::invalid_argument when the kind of value does not fit the
    /// control (a Vector2 for a button, a float for a stick).
    void SendValueToControl(Vector2 value);
    void SendValueToControl(float value);
    void SendDefaultValueToControl();

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void Acquire();
    void Release();

    std::string controlPath_;
    InputControl* control_ = nullptr;
};

}  // namespace aero
