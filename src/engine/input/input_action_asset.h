#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_control_scheme.h"

namespace aero {

class InputDevice;

/// An action set parsed from a JSON description:
///
///     {"name": "PlaneInputActions",
///      "maps": [{"name": "Controller",
///                "actions": [{"name": "Fire", "type": "Button", "expectedControlType": "Button",
///                             "interactions": "", "initialStateCheck": false, "id": "…"},
///                            {"name": "Steer", "type": "PassThrough",
///                             "expectedControlType": "Vector2"}],
///                "bindings": [{"path": "<Mouse>/leftButton", "action": "Fire",
///                              "interactions": "", "groups": "Keyboard&Mouse"},
///                             {"name": "2D Vector", "path": "2DVector", "action": "Steer",
///                              "isComposite": true},
///                             {"name": "left", "path": "<Keyboard>/a", "action": "Steer",
///                              "isPartOfComposite": true}]}],
///      "controlSchemes": [{"name": "Gamepad", "bindingGroup": "Gamepad",
///                          "devices": [{"devicePath": "<Gamepad>"}]}]}
///
/// Action "type" is "Button", "PassThrough" or "Value" (the default); "expectedControlType" (""
/// for any, "Button", "Key", "Axis", "Analog", "Vector2", "Stick", "Dpad") makes every binding
/// produce that kind of value. Bindings may also sit in an action's own "bindings" array, without
/// "action". A composite's parts follow it directly; "processors" are not supported. Every error
/// is a std::invalid_argument naming the map, action or binding (index in its array) and path.
///
/// A new set is disabled. Destroying it detaches its actions without running callbacks; a set must
/// not be destroyed from inside one of its own callbacks.
class InputActionAsset {
  public:
    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json);

    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& Name() const { return name_; }
    const std::vector<std::unique_ptr<InputActionMap>>& ActionMaps() const { return maps_; }
    const std::vector<InputControlScheme>& ControlSchemes() const { return controlSchemes_; }

    /// By name (case-insensitive) or id; std::invalid_argument naming it when missing.
    InputActionMap& FindActionMap(std::string_view nameOrId) const;
    InputActionMap* TryFindActionMap(std::string_view nameOrId) const;
    /// "Map/Action", or an action name or id searched in every map; std::invalid_argument naming
    /// it when missing.
    InputAction& FindAction(std::string_view nameOrId) const;
    InputAction* TryFindAction(std::string_view nameOrId) const;
    bool Contains(const InputAction& action) const;
    /// Every action, map by map.
    std::vector<InputAction*> Actions() const;
    std::vector<const InputBinding*> Bindings() const;
    /// The index within `action`'s bindings of the first binding that matches `mask`, setting
    /// `action`; -1 (and null) when none does.
    int FindBinding(const InputBinding& mask, InputAction*& action) const;

    /// When set, only bindings that match the mask (usually a binding group) are heard; enabled
    /// actions are canceled if in progress and re-bound at once.
    const std::optional<InputBinding>& BindingMask() const { return bindingMask_; }
    void SetBindingMask(std::optional<InputBinding> mask);
    /// When set, only controls of these devices are heard.
    const std::optional<std::vector<InputDevice*>>& Devices() const { return devices_; }
    void SetDevices(std::optional<std::vector<InputDevice*>> devices);

    void Enable();
    void Disable();
    /// True while any of its actions is enabled.
    bool Enabled() const;

  private:
    InputActionAsset() = default;
    void RebindAll();

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
    std::vector<InputControlScheme> controlSchemes_;
    std::optional<InputBinding> bindingMask_;
    std::optional<std::vector<InputDevice*>> devices_;
};

}  // namespace aero
