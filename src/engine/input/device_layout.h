#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/input_control_type.h"

namespace aero::detail {

/// Where one component of a control's value lives in its device's state (an array of floats).
struct ControlSource {
    enum class Kind {
        None,   // the component is always 0 (y of a button)
        Slot,   // state[a]
        Split,  // state[b] - state[a]: a d-pad axis made of a negative and a positive button
        Half,   // max(sign * state[a], 0): one direction of a stick, read-only
        Max,    // the largest of `slots`: "shift", "anyKey", read-only
    };
    Kind kind = Kind::None;
    int a = -1;
    int b = -1;
    float sign = 1.0f;
    std::vector<int> slots;

    bool Writable() const {
        return kind == Kind::None || kind == Kind::Slot || kind == Kind::Split;
    }
    float Read(const std::vector<float>& state) const;
    void Write(std::vector<float>& state, float value) const;
    /// Appends the state slots this component reads.
    void CollectSlots(std::vector<int>& out) const;
};

struct ControlDef {
    std::string name;  // "leftStick/x"
    std::vector<std::string> aliases;
    InputControlType type = InputControlType::Button;
    ControlSource x;
    ControlSource y;
    // Deltas and scroll report movement since the last frame, so they fall back to zero on their
    // own.
    bool resetsEachFrame = false;
    // The values a device can report, per component: a button or trigger 0 to 1, a stick or d-pad
    // axis -1 to 1, a pointer's position, movement or scroll in pixels.
    float minValue = 0.0f;
    float maxValue = 1.0f;

    bool Writable() const { return x.Writable() && y.Writable(); }
    bool InRange(float value) const { return value >= minValue && value <= maxValue; }
};

/// The fixed set of controls of one kind of device ("Keyboard", "Mouse", "Gamepad", "Touchscreen").
struct DeviceLayout {
    std::string name;
    std::vector<ControlDef> controls;
    int slotCount = 0;
    std::unordered_map<std::string, int> lookup;  // lower-cased name or alias -> control index

    /// Case-insensitive, names and aliases; -1 when the layout has no such control.
    int IndexOf(std::string_view controlName) const;
};

/// Case-insensitive; null for an unknown layout.
const DeviceLayout* FindLayout(std::string_view name);
/// "Keyboard, Mouse, Gamepad, Touchscreen", for error messages.
std::string KnownLayoutNames();
std::string ToLower(std::string_view text);

}  // namespace aero::detail
