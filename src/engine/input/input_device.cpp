/*
 * Builds a device's controls from its layout and works out in advance which controls share state.
 * Controls, layout definitions and affected lists use the same index, which is how a control is
 * traced back to its list. Values start at zero, and the Queue overloads only resolve the name and
 * hand the value to the input system.
 */
#include "engine/input/input_device.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/device_layout.h"
#include "engine/input/input_system.h"

namespace aero {

// Plain new is used because the control's constructor is private and open to this class as a
// friend, which std::make_unique is not.
InputDevice::InputDevice(InputSystem& system, const detail::DeviceLayout& layout, std::string name,
                         bool isVirtual)
    : system_(system),
      layout_(layout),
      name_(std::move(name)),
      virtual_(isVirtual),
      state_(layout.slotCount, 0.0f) {
    controls_.reserve(layout.controls.size());
    for (const detail::ControlDef& def : layout.controls) {
        controls_.push_back(std::unique_ptr<InputControl>(new InputControl(*this, def)));
    }

    // Two controls affect each other when they share a state slot ("dpad/left" and "dpad/x").
    std::vector<std::vector<std::size_t>> readersOfSlot(layout.slotCount);
    // If control 0 reads slots 0 and 1, control 1 slot 0 and control 2 slot 1, then writing 0
    // affects all three, but writing 1 affects only 0 and 1.
    std::vector<std::vector<int>> slotsOf(controls_.size());
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        layout.controls[i].x.CollectSlots(slotsOf[i]);
        layout.controls[i].y.CollectSlots(slotsOf[i]);
        for (int slot : slotsOf[i]) {
            readersOfSlot[slot].push_back(i);
        }
    }
    affected_.resize(controls_.size());
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        std::vector<std::size_t> indices;
        for (int slot : slotsOf[i]) {
            indices.insert(indices.end(), readersOfSlot[slot].begin(), readersOfSlot[slot].end());
        }
        // Sorting restores layout order and brings together the repeats of a control that shares
        // several slots, which unique needs.
        std::sort(indices.begin(), indices.end());
        indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
        for (std::size_t index : indices) {
            affected_[i].push_back(controls_[index].get());
        }
    }
}

InputDevice::~InputDevice() = default;

const std::string& InputDevice::Layout() const {
    return layout_.name;
}

InputControl* InputDevice::TryGetControl(std::string_view name) const {
    const int index = layout_.IndexOf(name);
    return index < 0 ? nullptr : controls_[index].get();
}

InputControl& InputDevice::GetControl(std::string_view name) const {
    if (InputControl* control = TryGetControl(name)) {
        return *control;
    }
    throw std::invalid_argument("unknown control path '<" + layout_.name + ">/" +
                                std::string(name) + "': " + layout_.name + " has no control '" +
                                std::string(name) + "'");
}

void InputDevice::Queue(std::string_view control, float value) {
    system_.QueueValue(GetControl(control), value);
}

void InputDevice::Queue(std::string_view control, Vector2 value) {
    system_.QueueValue(GetControl(control), value);
}

const std::vector<InputControl*>& InputDevice::Affected(const InputControl& control) const {
    return affected_[IndexOf(control)];
}

// Valid only for this device's own controls: def_ must point into the layout's array, which must
// not be reallocated while the device lives.
std::size_t InputDevice::IndexOf(const InputControl& control) const {
    return static_cast<std::size_t>(&control.def_ - layout_.controls.data());
}

}  // namespace aero
