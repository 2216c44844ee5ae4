#pragma once

#include "engine/input/input_action_callback_context.h"

namespace aero {

/// A receiver for every phase of every action of the Controller map, registered through
/// ControllerActions::SetCallbacks. The game itself adds handlers to single phases instead.
class IControllerActions {
  public:
    using CallbackContext = InputActionCallbackContext;

    virtual ~IControllerActions() = default;
    virtual void OnHorizontal(const CallbackContext& context) = 0;
    virtual void OnForwardThrust(const CallbackContext& context) = 0;
    virtual void OnFire(const CallbackContext& context) = 0;
    virtual void OnMissileFire(const CallbackContext& context) = 0;
    virtual void OnStartGame(const CallbackContext& context) = 0;
};

}  // namespace aero
