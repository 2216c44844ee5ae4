/*
 * Ties a widget to one control of a virtual device and queues the widget's values on it. A path is
 * checked when it is set, but looked up as a control only in Acquire. Acquire and Release bracket
 * the time control_ is non-null, and outside it the send methods do nothing.
 */
#include "engine/input/on_screen_control.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/input/device_layout.h"
#include "engine/input/input_control_path.h"
#include "engine/input/input_system.h"

namespace aero {
namespace {

void CheckWritable(const std::string& path) {
    const InputControlPath parsed = InputControlPath::Parse(path);
    const detail::DeviceLayout& layout = *detail::FindLayout(parsed.layout);
    if (!layout.controls[layout.IndexOf(parsed.control)].Writable()) {
        throw std::invalid_argument("on-screen control path '" + path +
                                    "' names a derived control, which cannot be written");
    }
}

}  // namespace

OnScreenControl::OnScreenControl(std::string controlPath) {
    CheckWritable(controlPath);
    controlPath_ = std::move(controlPath);
}

// The new path is checked before anything changes, so a rejected one throws with the old control
// still held. An empty path skips the check and leaves the widget without a control.
void OnScreenControl::SetControlPath(std::string controlPath) {
    if (!controlPath.empty()) {
        CheckWritable(controlPath);
    }
    // Noted before Release, which clears control_.
    const bool owning = control_ != nullptr;
    Release();
    controlPath_ = std::move(controlPath);
    if (owning) {
        Acquire();
    }
}

void OnScreenControl::OnEnable() {
    Acquire();
}

void OnScreenControl::OnDisable() {
    Release();
}

void OnScreenControl::Acquire() {
    if (controlPath_.empty()) {
        return;
    }
    const InputControlPath path = InputControlPath::Parse(controlPath_);
    InputSystem& system = gameObject().GetEngine().Service<InputSystem>();
    control_ = &system.VirtualDevice(path.layout).GetControl(path.control);
}

void OnScreenControl::Release() {
    if (control_) {
        // Must run while control_ is still set, or the zero would be dropped and a held button
        // would stay pressed.
        SendDefaultValueToControl();
        control_ = nullptr;
    }
}

void OnScreenControl::SendValueToControl(Vector2 value) {
    if (control_) {
        control_->Device().System().QueueValue(*control_, value);
    }
}

void OnScreenControl::SendValueToControl(float value) {
    if (control_) {
        control_->Device().System().QueueValue(*control_, value);
    }
}

void OnScreenControl::SendDefaultValueToControl() {
    if (!control_) {
        return;
    }
    // The zero has to be of the control's own kind, since QueueValue throws on a mismatch.
    if (control_->Type() == InputControlType::Vector2) {
        SendValueToControl(Vector2::Zero());
    } else {
        SendValueToControl(0.0f);
    }
}

}  // namespace aero
