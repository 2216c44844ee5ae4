/*
 * Builds the action set from an embedded JSON description and keeps direct pointers to its map and
 * five actions. The parsed asset owns those objects; the pointers merely borrow them, and
 * ControllerActions hands them out as references. Enabling, masks, devices and lookups are
 * forwarded to the asset. The forwarding members dereference it unchecked, so none of them may be
 * called after Dispose.
 */
#include "game/controls/plane_input_actions.h"

#include <stdexcept>
#include <string>

namespace aero {
namespace {

// Bindings name their action, and the constructor looks up the map and actions by the same names,
// so a rename has to be made in every one of those places. The 2DVector composite is followed by
// its parts, A for left and D for right; it has no up or down part, so the keyboard steers
// sideways only.
constexpr const char* kDescription = R"json({
  "name": "PlaneInputActions",
  "maps": [
    {
      "name": "Controller",
      "id": "7f1e3c52-2b9a-4d61-9a0e-5c4f8b2d1a01",
      "actions": [
        {"name": "Horizontal", "type": "PassThrough", "id": "b4c0e8a1-6d2f-4e93-8a17-3f5d9c2e7b10",
         "expectedControlType": "Vector2", "processors": "", "interactions": "",
         "initialStateCheck": false},
        {"name": "ForwardThrust", "type": "Button", "id": "c5d1f9b2-7e30-4fa4-9b28-4a6e0d3f8c21",
         "expectedControlType": "Button", "processors": "", "interactions": "Press",
         "initialStateCheck": false},
        {"name": "Fire", "type": "Button", "id": "d6e2a0c3-8f41-40b5-8c39-5b7f1e4a9d32",
         "expectedControlType": "Button", "processors": "", "interactions": "",
         "initialStateCheck": false},
        {"name": "MissileFire", "type": "Button", "id": "e7f3b1d4-9052-41c6-9d4a-6c802f5bae43",
         "expectedControlType": "Button", "processors": "", "interactions": "",
         "initialStateCheck": false},
        {"name": "StartGame", "type": "Button", "id": "f804c2e5-a163-42d7-ae5b-7d9130a6cf54",
         "expectedControlType": "Button", "processors": "", "interactions": "",
         "initialStateCheck": false}
      ],
      "bindings": [
        {"name": "", "path": "<Gamepad>/buttonSouth", "action": "ForwardThrust", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Keyboard>/w", "action": "ForwardThrust", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/rightShoulder", "action": "Fire", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Mouse>/leftButton", "action": "Fire", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/leftStick", "action": "Horizontal", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "2D Vector", "path": "2DVector", "action": "Horizontal", "groups": "",
         "interactions": "", "processors": "", "isComposite": true, "isPartOfComposite": false},
        {"name": "left", "path": "<Keyboard>/a", "action": "Horizontal", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": true},
        {"name": "right", "path": "<Keyboard>/d", "action": "Horizontal", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": true},
        {"name": "", "path": "<Gamepad>/leftShoulder", "action": "MissileFire", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Mouse>/rightButton", "action": "MissileFire", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Gamepad>/start", "action": "StartGame", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false},
        {"name": "", "path": "<Keyboard>/enter", "action": "StartGame", "groups": "",
         "interactions": "", "processors": "", "isComposite": false, "isPartOfComposite": false}
      ]
    }
  ],
  "controlSchemes": []
})json";

}  // namespace

// Members are initialised in the order the class declares them, whatever the order here. Each
// lookup goes through an earlier member, so asset_ must stay declared before controller_, and
// controller_ before the actions. The lookups return references, so no pointer is null once
// construction succeeds.
PlaneInputActions::PlaneInputActions()
    : asset_(InputActionAsset::FromJson(kDescription)),
      controller_(&asset_->FindActionMap("Controller")),
      horizontal_(&controller_->FindAction("Horizontal")),
      forwardThrust_(&controller_->FindAction("ForwardThrust")),
      fire_(&controller_->FindAction("Fire")),
      missileFire_(&controller_->FindAction("MissileFire")),
      startGame_(&controller_->FindAction("StartGame")) {}

// ControllerActions views hold a bare pointer to this object, so none may be used after it is
// gone.
PlaneInputActions::~PlaneInputActions() = default;

// The view is on a string literal, so it stays valid whether or not a set exists.
std::string_view PlaneInputActions::Json() {
    return kDescription;
}

// The description holds a single map, so this reaches the same actions as
// ControllerActions::Enable.
void PlaneInputActions::Enable() {
    asset_->Enable();
}

void PlaneInputActions::Disable() {
    asset_->Disable();
}

// Clears everything that pointed into the asset. The handler ids are dropped without removing them
// one by one, because the actions they belonged to went with the asset. A second call changes
// nothing.
void PlaneInputActions::Dispose() {
    asset_.reset();
    controller_ = nullptr;
    controllerCallbackReceiver_ = nullptr;
    receiverHandlers_.clear();
    horizontal_ = forwardThrust_ = fire_ = missileFire_ = startGame_ = nullptr;
}

void PlaneInputActions::SetBindingMask(std::optional<InputBinding> mask) {
    asset_->SetBindingMask(std::move(mask));
}

void PlaneInputActions::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    asset_->SetDevices(std::move(devices));
}

// The throwing lookup yields a reference, so that branch never returns null; the other passes a
// null on to the caller.
InputAction* PlaneInputActions::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
    return throwIfNotFound ? &asset_->FindAction(nameOrId) : asset_->TryFindAction(nameOrId);
}

}  // namespace aero
