#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/binding_slot.h"
#include "engine/input/input_action_callback_context.h"
#include "engine/input/input_action_event.h"
#include "engine/input/input_action_phase.h"
#include "engine/input/input_action_type.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_value_reader.h"
#include "engine/math/vector2.h"

namespace aero {

class InputActionMap;
class InputControl;
class InputDevice;
class InputSystem;

/// A named action of an action map, with its bindings and three phase callbacks.
///
/// A new action is disabled and hears nothing. Enabling it attaches it to the current engine's
/// InputSystem; from then on changes of its bound controls, delivered at the start of a frame, run
/// its callbacks (see InputActionType for when each phase comes). An action hears only changes made
/// after it was enabled unless it asks for an initial state check (Value actions do by default);
/// then a control already held when it is enabled acts as if it had just moved, in the next
/// delivery. Disabling cancels a started or performed action (its canceled callback runs at once)
/// and delivers nothing more until it is enabled again.
///
/// When several controls are bound, Button and Value actions follow the most actuated one: holding
/// two bound buttons and releasing one does not cancel. A binding with an interaction ("Press")
/// makes the action follow that interaction's press point and behaviour instead of its type's.
class InputAction : public InputValueReader<InputAction> {
  public:
    using CallbackContext = InputActionCallbackContext;

    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    const std::string& Name() const { return name_; }
    /// "Map/Action".
    std::string QualifiedName() const;
    const std::string& Id() const { return id_; }
    InputActionType Type() const { return type_; }
    /// As described: "", "Button", "Axis", "Vector2" …
    const std::string& ExpectedControlType() const { return expectedControlType_; }
    const std::string& Interactions() const { return interactions_; }
    bool InitialStateCheck() const { return initialStateCheck_; }
    InputActionMap& ActionMap() const { return *map_; }
    const std::vector<InputBinding>& Bindings() const { return bindings_; }

    void Enable();
    void Disable();
    bool Enabled() const { return enabled_; }
    InputActionPhase Phase() const { return phase_; }

    // ReadValue<float>() or ReadValue<Vector2>() gives the value of the last callback; zero while
    // waiting or disabled.

    /// Whether a bound control is actuated at or past the press point right now.
    bool IsPressed() const;
    /// The control of the last callback; null while waiting or disabled.
    const InputControl* ActiveControl() const { return activeControl_; }

    InputActionEvent started;
    InputActionEvent performed;
    InputActionEvent canceled;

  private:
    friend class InputValueReader<InputAction>;
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;

    struct Sample {
        Vector2 value;
        bool isVector = false;
        float actuation = 0.0f;
        const InputControl* control = nullptr;
        std::size_t slot = 0;
    };
    struct SlotControls {
        std::vector<InputControl*> controls;            // plain binding
        std::vector<std::vector<InputControl*>> parts;  // composite, one list per part entry
    };

    InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
                std::string expectedControlType, std::string interactions, bool initialStateCheck,
                bool valueIsVector, std::vector<InputBinding> bindings,
                std::vector<detail::BindingSlot> slots);

    // Called by InputSystem.
    void Resolve(const InputSystem& system);
    std::vector<std::pair<std::size_t, InputControl*>> BoundControls(
        const InputDevice* onlyDevice) const;
    void OnControlChanged(std::size_t slot, const InputControl& control);
    void RunInitialCheck();
    void DetachedBySystem();

    /// Re-resolves after the asset's binding mask or device list changed.
    void Rebind();

    bool BindingActive(std::size_t bindingIndex) const;
    bool DeviceAllowed(const InputDevice& device) const;
    Sample SampleSlot(std::size_t slot) const;
    Sample SampleBest() const;
    Sample AsActionValue(Sample sample) const;

    void ProcessPress(const detail::InputInteraction& interaction, const InputControl& control);
    void ProcessValue(const InputControl& control);
    void ProcessPassThrough(std::size_t slot, const InputControl& control);
    /// Runs one phase's callbacks; false when they disabled (or re-enabled) the action, which ends
    /// the processing of the change that caused them.
    bool Raise(InputActionEvent& event, InputActionPhase phase, const Sample& sample,
               const InputControl* control);
    void Cancel(const InputControl* control);

    float ReadFloat() const;
    Vector2 ReadVector2() const;

    InputActionMap* map_;
    std::string name_;
    std::string id_;
    InputActionType type_;
    std::string expectedControlType_;
    std::string interactions_;
    bool initialStateCheck_;
    bool valueIsVector_;
    std::vector<InputBinding> bindings_;
    std::vector<detail::BindingSlot> slots_;
    std::vector<SlotControls> slotControls_;

    InputSystem* system_ = nullptr;
    bool enabled_ = false;
    std::uint64_t generation_ = 0;  // bumped by every enable and disable
    InputActionPhase phase_ = InputActionPhase::Disabled;
    Vector2 value_;
    bool currentIsVector_ = false;
    const InputControl* activeControl_ = nullptr;
};

}  // namespace aero
