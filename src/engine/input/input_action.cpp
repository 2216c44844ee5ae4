/*
 * Runs an action's life cycle: bindings are resolved to device controls, sampled when one changes,
 * and turned into phases that call handlers. Enable attaches the action to the current
 * InputSystem, Resolve fills slotControls_ in parallel with slots_, and OnControlChanged chooses
 * the press, value or pass-through rules. The phase callbacks go through Raise, which stores the
 * new state before the handlers run. A handler may disable or re-enable the action, so code that
 * follows a callback must check Raise's result, enabled_ or generation_ before touching the state.
 */
#include "engine/input/input_action.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_control.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"

namespace aero {
namespace {

// A control that is not a Vector2 puts its value in x and leaves y at 0, so a single type carries
// both kinds.
Vector2 ValueOf(const InputControl& control) {
    return control.Type() == InputControlType::Vector2 ? control.ReadVector2()
                                                       : Vector2(control.ReadFloat(), 0.0f);
}

}  // namespace

// A Button action starts out float-valued whatever valueIsVector says. currentIsVector_ is
// initialized from the member valueIsVector_, which must therefore stay declared before it. The
// map is kept by pointer and has to outlive its use here.
InputAction::InputAction(InputActionMap& map, std::string name, std::string id,
                         InputActionType type, std::string expectedControlType,
                         std::string interactions, bool initialStateCheck, bool valueIsVector,
                         std::vector<InputBinding> bindings, std::vector<detail::BindingSlot> slots)
    : map_(&map),
      name_(std::move(name)),
      id_(std::move(id)),
      type_(type),
      expectedControlType_(std::move(expectedControlType)),
      interactions_(std::move(interactions)),
      initialStateCheck_(initialStateCheck),
      valueIsVector_(type != InputActionType::Button && valueIsVector),
      bindings_(std::move(bindings)),
      slots_(std::move(slots)),
      currentIsVector_(valueIsVector_) {}

InputAction::~InputAction() {
    // Detaches without raising canceled, unlike Disable, so no handler runs on a half-destroyed
    // action.
    if (enabled_ && system_) {
        system_->Detach(*this);
    }
}

std::string InputAction::QualifiedName() const {
    return map_->Name() + "/" + name_;
}

// Enabling ------------------------------------------------------------------------------------

void InputAction::Enable() {
    if (enabled_) {
        return;
    }
    // Fetched before anything is modified, so the action stays disabled if this throws.
    InputSystem& system = InputSystem::Current();
    system_ = &system;
    enabled_ = true;
    // Lets a Raise further up the stack notice that its handler restarted the action.
    ++generation_;
    phase_ = InputActionPhase::Waiting;
    value_ = {};
    currentIsVector_ = valueIsVector_;
    activeControl_ = nullptr;
    system.Attach(*this, initialStateCheck_);
}

void InputAction::Disable() {
    if (!enabled_) {
        return;
    }
    const bool inProgress =
        phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed;
    // The new number does two jobs: it makes an enclosing Raise return false, and it identifies
    // this call. If it becomes 5 here and a canceled handler's Enable makes it 6, the cleanup at
    // the end is skipped, because it would wipe the new attachment.
    const std::uint64_t generation = ++generation_;
    system_->Detach(*this);
    // Cleared before the callback so that a Disable from inside the handler returns at once.
    // system_ stays set for now because Raise takes the time from it.
    enabled_ = false;
    if (inProgress) {
        Sample zero;
        zero.isVector = currentIsVector_;
        Raise(canceled, InputActionPhase::Canceled, zero, nullptr);
    }
    // A canceled handler may have enabled the action again.
    if (generation_ == generation) {
        phase_ = InputActionPhase::Disabled;
        value_ = {};
        activeControl_ = nullptr;
        system_ = nullptr;
    }
}

// Ends the action without a canceled callback and without calling Detach on the system.
void InputAction::DetachedBySystem() {
    enabled_ = false;
    ++generation_;
    system_ = nullptr;
    phase_ = InputActionPhase::Disabled;
    value_ = {};
    activeControl_ = nullptr;
}

void InputAction::Rebind() {
    if (!enabled_) {
        return;
    }
    if (phase_ == InputActionPhase::Started || phase_ == InputActionPhase::Performed) {
        // Cancels first, while the old controls are still resolved, because the new mask or device
        // list may no longer include the one being held.
        Cancel(nullptr);
        if (!enabled_) {
            return;
        }
    }
    // Read only now, since a canceled handler may have disabled and re-enabled the action, which
    // sets system_ anew.
    InputSystem& system = *system_;
    system.Detach(*this);
    // No initial state check here: a control held across the change does nothing until it moves
    // again.
    system.Attach(*this, false);
}

// Resolving bindings --------------------------------------------------------------------------

bool InputAction::BindingActive(std::size_t bindingIndex) const {
    const auto& mask = map_->Asset().BindingMask();
    // Without a mask, every binding is active.
    return !mask || bindings_[bindingIndex].Matches(*mask);
}

bool InputAction::DeviceAllowed(const InputDevice& device) const {
    const auto& devices = map_->Asset().Devices();
    // No list admits every device, whereas a list that is present but empty admits none.
    if (!devices) {
        return true;
    }
    for (const InputDevice* allowed : *devices) {
        // Compared by address, so two devices with the same layout are told apart.
        if (allowed == &device) {
            return true;
        }
    }
    return false;
}

void InputAction::Resolve(const InputSystem& system) {
    auto controlsFor = [&](const InputControlPath& path, std::size_t bindingIndex) {
        std::vector<InputControl*> found;
        if (!BindingActive(bindingIndex)) {
            return found;
        }
        // Controls are collected in the system's device order, which later decides ties between
        // equally actuated ones.
        for (const auto& device : system.Devices()) {
            if (device->Layout() == path.layout && DeviceAllowed(*device)) {
                if (InputControl* control = device->TryGetControl(path.control)) {
                    found.push_back(control);
                }
            }
        }
        return found;
    };
    // Replaces the previous result entirely, so no pointer from an earlier resolve survives.
    slotControls_.assign(slots_.size(), {});
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        const detail::BindingSlot& slot = slots_[i];
        if (slot.composite) {
            for (const auto& part : slot.parts) {
                // Pushed even when nothing was found: SampleSlot pairs parts[p] with slot.parts[p]
                // by position.
                slotControls_[i].parts.push_back(controlsFor(part.path, part.bindingIndex));
            }
        } else {
            slotControls_[i].controls = controlsFor(slot.path, slot.bindingIndex);
        }
    }
}

// Lists resolved controls with their slot index, for one device or, when onlyDevice is null, for
// all of them. A control used by several bindings or parts appears once for each use.
std::vector<std::pair<std::size_t, InputControl*>> InputAction::BoundControls(
    const InputDevice* onlyDevice) const {
    std::vector<std::pair<std::size_t, InputControl*>> bound;
    auto add = [&](std::size_t slot, InputControl* control) {
        if (!onlyDevice || &control->Device() == onlyDevice) {
            bound.emplace_back(slot, control);
        }
    };
    for (std::size_t i = 0; i < slotControls_.size(); ++i) {
        for (InputControl* control : slotControls_[i].controls) {
            add(i, control);
        }
        for (const auto& part : slotControls_[i].parts) {
            for (InputControl* control : part) {
                add(i, control);
            }
        }
    }
    return bound;
}

// Values --------------------------------------------------------------------------------------

InputAction::Sample InputAction::SampleSlot(std::size_t index) const {
    const detail::BindingSlot& slot = slots_[index];
    const SlotControls& resolved = slotControls_[index];
    Sample sample;
    sample.slot = index;
    if (!slot.composite) {
        sample.isVector = slot.producesVector;
        for (const InputControl* control : resolved.controls) {
            const float magnitude = control->Magnitude();
            // The first control is taken even at rest, so the sample names a source. After that
            // only a strictly larger magnitude wins, and a tie keeps the earlier control.
            if (!sample.control || magnitude > sample.actuation) {
                sample.actuation = magnitude;
                sample.control = control;
                sample.value = ValueOf(*control);
            }
        }
        return sample;
    }
    std::array<float, detail::InputComposite::kMaxParts> parts{};
    // Below any magnitude, so that a part at rest with magnitude 0 can still become the source.
    float strongest = -1.0f;
    for (std::size_t p = 0; p < slot.parts.size(); ++p) {
        float& part = parts[slot.parts[p].part];
        for (const InputControl* control : resolved.parts[p]) {
            const float magnitude = control->Magnitude();
            // Several entries may feed the same part. If one control is at 0 and another at 1, the
            // part is 1.
            part = std::max(part, magnitude);
            if (magnitude > strongest) {
                strongest = magnitude;
                sample.control = control;
            }
        }
    }
    sample.value = slot.composite->Combine(parts);
    sample.isVector = slot.composite->IsVector();
    // Measured on the combined value, so a composite whose parts combine to zero counts as
    // unactuated even while they are held.
    sample.actuation = sample.isVector ? sample.value.Magnitude() : std::fabs(sample.value.x);
    return sample;
}

InputAction::Sample InputAction::SampleBest() const {
    Sample best;
    // With no slots this stays the result: a zero value of the action's own kind and no control.
    best.isVector = valueIsVector_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        Sample sample = SampleSlot(i);
        // Slot 0 is taken unconditionally, and on a tie the earlier binding wins.
        if (i == 0 || sample.actuation > best.actuation) {
            best = sample;
        }
    }
    return AsActionValue(best);
}

InputAction::Sample InputAction::AsActionValue(Sample sample) const {
    if (type_ == InputActionType::Button && sample.isVector) {
        // A Button action reports a vector source by its strength: an actuation of 0.8 becomes the
        // float 0.8.
        sample.value = {sample.actuation, 0.0f};
        sample.isVector = false;
    }
    return sample;
}

bool InputAction::IsPressed() const {
    // Samples the controls live instead of using the phase, and applies the general press point
    // even when a binding's interaction sets its own.
    return enabled_ && SampleBest().actuation >= InputControl::kPressPoint;
}

float InputAction::ReadFloat() const {
    // The check follows the last sample, not the declared type, so an action with both float and
    // vector bindings can change which read is allowed.
    if (currentIsVector_) {
        throw std::logic_error("action '" + QualifiedName() +
                               "' has a Vector2 value; read it with ReadValue<Vector2>()");
    }
    return value_.x;
}

Vector2 InputAction::ReadVector2() const {
    if (!currentIsVector_) {
        throw std::logic_error("action '" + QualifiedName() +
                               "' has a float value; read it with ReadValue<float>()");
    }
    return value_;
}

// Phases --------------------------------------------------------------------------------------

void InputAction::OnControlChanged(std::size_t slot, const InputControl& control) {
    if (!enabled_) {
        return;
    }
    const detail::InputInteraction& interaction = slots_[slot].interaction;
    // A binding's Press interaction takes precedence over the action's type.
    if (interaction.kind == detail::InputInteraction::Kind::Press) {
        ProcessPress(interaction, control);
        return;
    }
    switch (type_) {
        case InputActionType::Button:
            // Button actions run the same press logic with the interaction's default settings.
            ProcessPress({detail::InputInteraction::Kind::Press}, control);
            break;
        case InputActionType::Value:
            ProcessValue(control);
            break;
        case InputActionType::PassThrough:
            ProcessPassThrough(slot, control);
            break;
    }
}

void InputAction::RunInitialCheck() {
    if (!enabled_) {
        return;
    }
    const Sample best = SampleBest();
    if (best.control && best.actuation > 0.0f) {
        // Takes the normal route, so a control that is already held acts as if it had just moved.
        OnControlChanged(best.slot, *best.control);
    }
}

void InputAction::ProcessPress(const detail::InputInteraction& interaction,
                               const InputControl& control) {
    using Behavior = detail::InputInteraction::Behavior;
    // Samples all bindings, not just the control that changed, so releasing one of two held
    // buttons does not end the press.
    const Sample best = SampleBest();
    const InputControl* source = best.control ? best.control : &control;
    if (phase_ == InputActionPhase::Waiting) {
        // Starting and ending use separate thresholds. With a press point of 0.5 and a release
        // point of 0.4, for example, 0.45 starts nothing but keeps a running press alive.
        if (best.actuation < interaction.pressPoint) {
            return;
        }
        // ReleaseOnly stops here in Started; its performed callback comes on release.
        if (!Raise(started, InputActionPhase::Started, best, source) ||
            interaction.behavior == Behavior::ReleaseOnly) {
            return;
        }
        Raise(performed, InputActionPhase::Performed, best, source);
        return;
    }
    if (best.actuation >= interaction.ReleasePoint()) {
        return;  // still held, by this control or another bound one
    }
    // PressOnly has already performed on the way down, so its release is a cancel.
    if (interaction.behavior == Behavior::PressOnly) {
        Cancel(&control);
        return;
    }
    if (Raise(performed, InputActionPhase::Performed, best, &control)) {
        // The other behaviours finish with performed and no canceled. Raise left the phase at
        // Performed, and without this reset the next press would be taken as still held and
        // ignored.
        phase_ = InputActionPhase::Waiting;
        value_ = {};
        activeControl_ = nullptr;
    }
}

void InputAction::ProcessValue(const InputControl& control) {
    const Sample best = SampleBest();
    const InputControl* source = best.control ? best.control : &control;
    if (best.actuation > 0.0f) {
        if (phase_ == InputActionPhase::Waiting) {
            if (Raise(started, InputActionPhase::Started, best, source)) {
                Raise(performed, InputActionPhase::Performed, best, source);
            }
        } else if (best.value != value_ || best.isVector != currentIsVector_) {
            // Raised only when the winning value changes. While one control holds 0.9, another
            // moving from 0.1 to 0.3 causes no callback.
            Raise(performed, InputActionPhase::Performed, best, source);
        }
        return;
    }
    // A zero sample while Waiting raises nothing, so canceled comes only after a start.
    if (phase_ != InputActionPhase::Waiting) {
        Cancel(&control);
    }
}

void InputAction::ProcessPassThrough(std::size_t slot, const InputControl& control) {
    // Looks only at the slot that changed, so a stronger control on another binding does not mask
    // it.
    Sample sample = SampleSlot(slot);
    if (!slots_[slot].composite) {
        // Of several devices behind one binding, the one that changed speaks.
        sample.value = ValueOf(control);
        sample.isVector = control.Type() == InputControlType::Vector2;
    }
    // Raised for every change, zero included, with no started or canceled. The phase stays at
    // Performed afterwards, so a later Disable or Rebind does raise canceled.
    Raise(performed, InputActionPhase::Performed, sample, &control);
}

bool InputAction::Raise(InputActionEvent& event, InputActionPhase phase, const Sample& sample,
                        const InputControl* control) {
    // enabled_ alone is not enough: a handler that disables and re-enables leaves it true but
    // moves generation_ on by two.
    const std::uint64_t generation = generation_;
    // Stored before the handlers run, so reading the action inside one agrees with the context it
    // receives.
    phase_ = phase;
    value_ = sample.value;
    currentIsVector_ = sample.isVector;
    activeControl_ = control;
    const InputActionCallbackContext context(*this, control, phase, system_ ? system_->Now() : 0.0,
                                             sample.value, sample.isVector);
    event.Invoke(context);
    return enabled_ && generation_ == generation;
}

void InputAction::Cancel(const InputControl* control) {
    Sample zero;
    // Keeps the kind of the last value, so handlers can read the zero with the same type as
    // before.
    zero.isVector = currentIsVector_;
    // Raise has already stored the zero value. When it returns false, the handler's own Disable or
    // Enable has set the state, which must not be overwritten.
    if (Raise(canceled, InputActionPhase::Canceled, zero, control)) {
        phase_ = InputActionPhase::Waiting;
        activeControl_ = nullptr;
    }
}

}  // namespace aero
