#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "game/controls/controller_actions.h"

namespace aero {

class IControllerActions;
class InputDevice;

/// The game's input action set: one map, "Controller", with Horizontal (pass-through 2D vector),
/// ForwardThrust (button, "Press"), Fire, MissileFire and StartGame (buttons) and their keyboard,
/// mouse and gamepad bindings. Every user makes its own instance; instances are independent, so
/// enabling one leaves the others as they are. A new set is disabled.
class PlaneInputActions {
  public:
    /// Parses the built-in description; std::invalid_argument if the map or an action is missing.
    PlaneInputActions();
    ~PlaneInputActions();
    PlaneInputActions(const PlaneInputActions&) = delete;
    PlaneInputActions& operator=(const PlaneInputActions&) = delete;

    /// The built-in description the constructor parses.
    static std::string_view Json();

    /// Every action of the set.
    void Enable();
    void Disable();
    ControllerActions Controller() { return ControllerActions(*this); }
    /// Destroys the parsed set; the set and its actions must not be used afterwards. Not from
    /// inside one of the set's own callbacks.
    void Dispose();

    // Pass-throughs to the parsed set.
    InputActionAsset& asset() const { return *asset_; }
    const std::optional<InputBinding>& bindingMask() const { return asset_->BindingMask(); }
    void SetBindingMask(std::optional<InputBinding> mask);
    const std::optional<std::vector<InputDevice*>>& devices() const { return asset_->Devices(); }
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);
    const std::vector<InputControlScheme>& controlSchemes() const {
        return asset_->ControlSchemes();
    }
    std::vector<const InputBinding*> bindings() const { return asset_->Bindings(); }
    bool Contains(const InputAction& action) const { return asset_->Contains(action); }
    /// Null when missing, unless `throwIfNotFound` (std::invalid_argument naming it).
    InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
    int FindBinding(const InputBinding& mask, InputAction*& action) const {
        return asset_->FindBinding(mask, action);
    }
    std::vector<InputAction*> Actions() const { return asset_->Actions(); }
    operator InputActionAsset&() const { return *asset_; }

  private:
    friend class ControllerActions;

    std::unique_ptr<InputActionAsset> asset_;
    InputActionMap* controller_ = nullptr;
    IControllerActions* controllerCallbackReceiver_ = nullptr;
    // The receiver's handlers, three phases per action, to take it off again.
    std::vector<InputActionEvent::HandlerId> receiverHandlers_;
    InputAction* horizontal_ = nullptr;
    InputAction* forwardThrust_ = nullptr;
    InputAction* fire_ = nullptr;
    InputAction* missileFire_ = nullptr;
    InputAction* startGame_ = nullptr;
};

}  // namespace aero
