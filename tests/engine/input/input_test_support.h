/*
 * Runs an engine frame by frame and turns action callbacks into short strings that tests can
 * compare. A test builds an action set from kControllerJson, lets an ActionLog listen to some
 * actions, enables the set, then feeds input and calls Frames. Describe formats each callback, and
 * Take hands over and clears what has gathered, so a check covers just what happened since the
 * previous one.
 */
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_action.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"

namespace aero::test {

/// The game's steering/fire set as the plane uses it: keyboard, mouse and gamepad bindings.
inline constexpr const char* kControllerJson = R"({
  "name": "PlaneInputActions",
  "maps": [{
    "name": "Controller",
    "actions": [
      {"name": "Horizontal", "type": "PassThrough", "expectedControlType": "Vector2", "id": "h-1"},
      {"name": "ForwardThrust", "type": "Button", "expectedControlType": "Button",
       "interactions": "Press"},
      {"name": "Fire", "type": "Button", "expectedControlType": "Button"},
      {"name": "MissileFire", "type": "Button", "expectedControlType": "Button"},
      {"name": "StartGame", "type": "Button", "expectedControlType": "Button"}
    ],
    "bindings": [
      {"path": "<Gamepad>/buttonSouth", "action": "ForwardThrust", "groups": "Gamepad"},
      {"path": "<Keyboard>/w", "action": "ForwardThrust", "groups": "Keyboard"},
      {"path": "<Gamepad>/rightShoulder", "action": "Fire", "groups": "Gamepad"},
      {"path": "<Mouse>/leftButton", "action": "Fire", "groups": "Keyboard"},
      {"path": "<Gamepad>/leftStick", "action": "Horizontal", "groups": "Gamepad"},
      {"name": "2D Vector", "path": "2DVector", "action": "Horizontal", "isComposite": true},
      {"name": "left", "path": "<Keyboard>/a", "action": "Horizontal", "isPartOfComposite": true,
       "groups": "Keyboard"},
      {"name": "right", "path": "<Keyboard>/d", "action": "Horizontal", "isPartOfComposite": true,
       "groups": "Keyboard"},
      {"path": "<Gamepad>/leftShoulder", "action": "MissileFire"},
      {"path": "<Mouse>/rightButton", "action": "MissileFire"},
      {"path": "<Gamepad>/start", "action": "StartGame"},
      {"path": "<Keyboard>/enter", "action": "StartGame"}
    ]
  }],
  "controlSchemes": []
})";

// Expected strings in the tests depend on this exact format. Default stream formatting drops
// trailing zeros, so a pressed button reads "Fire.Started 1" and not 1.0.
inline std::string Describe(const InputActionCallbackContext& context) {
    std::ostringstream text;
    text << context.Action().Name() << '.' << ToString(context.Phase()) << ' ';
    // The value must be read as the type it holds, so the context is asked first.
    if (context.ValueIsVector2()) {
        text << context.ReadValue<Vector2>();
    } else {
        text << context.ReadValue<float>();
    }
    return text.str();
}

/// Logs every phase of the actions it listens to as "Fire.Started 1", "Horizontal.Performed (0,
/// 0)".
struct ActionLog {
    // In the order the callbacks ran, across all the actions listened to.
    std::vector<std::string> entries;

    // The callbacks keep a pointer to this log, so it must not be moved, and must outlive any
    // later event of the action.
    void Listen(InputAction& action) {
        for (InputActionEvent* event : {&action.started, &action.performed, &action.canceled}) {
            event->Add(
                [this](const InputActionCallbackContext& c) { entries.push_back(Describe(c)); });
        }
    }
    /// The entries since the last call.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

/// An engine driven at 60 frames a second, the way headless runs drive it.
struct InputFixtureBase {
    Engine engine;
    // Declared after engine because members are initialised in order and this reference is taken
    // from it.
    InputSystem& input = engine.Service<InputSystem>();
    int frame = 0;

    void Frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            // The clock is computed from the frame count, not summed from steps of 1/60, so
            // rounding does not build up: frame 60 is exactly 1.0. The count goes up first, so
            // callbacks see the current frame's number.
            engine.AdvanceTo(static_cast<double>(++frame) / 60.0);
        }
    }
};

}  // namespace aero::test
