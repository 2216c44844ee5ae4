/*
 * Reaches through to the map and actions that a PlaneInputActions looked up when it was built, so
 * a view keeps no state of its own. The registered receiver and its handler ids live in that set
 * too, which lets one view take off what another registered. Once the set is disposed its pointers
 * are null, and no view on it may be used.
 */
#include "game/controls/controller_actions.h"

#include <array>

#include "engine/input/input_action_map.h"
#include "game/controls/i_controller_actions.h"
#include "game/controls/plane_input_actions.h"

namespace aero {

InputAction& ControllerActions::Horizontal() const {
    return *wrapper_->horizontal_;
}
InputAction& ControllerActions::ForwardThrust() const {
    return *wrapper_->forwardThrust_;
}
InputAction& ControllerActions::Fire() const {
    return *wrapper_->fire_;
}
InputAction& ControllerActions::MissileFire() const {
    return *wrapper_->missileFire_;
}
InputAction& ControllerActions::StartGame() const {
    return *wrapper_->startGame_;
}

InputActionMap& ControllerActions::Get() const {
    return *wrapper_->controller_;
}

void ControllerActions::Enable() const {
    Get().Enable();
}

void ControllerActions::Disable() const {
    Get().Disable();
}

bool ControllerActions::enabled() const {
    return Get().Enabled();
}

void ControllerActions::SetCallbacks(IControllerActions* receiver) const {
    using Operation = void (IControllerActions::*)(const IControllerActions::CallbackContext&);
    // Ids are matched to handlers by position alone, so adding and removing must walk this table
    // and the three phases in the same order. Counting from 0, Fire's performed handler is id 2 *
    // 3 + 1 = 7.
    const std::array<std::pair<InputAction*, Operation>, 5> routes = {{
        {&Horizontal(), &IControllerActions::OnHorizontal},
        {&ForwardThrust(), &IControllerActions::OnForwardThrust},
        {&Fire(), &IControllerActions::OnFire},
        {&MissileFire(), &IControllerActions::OnMissileFire},
        {&StartGame(), &IControllerActions::OnStartGame},
    }};

    if (wrapper_->controllerCallbackReceiver_ != nullptr) {
        std::size_t next = 0;
        for (const auto& [action, operation] : routes) {
            (void)operation;
            for (InputActionEvent* phase :
                 {&action->started, &action->performed, &action->canceled}) {
                phase->Remove(wrapper_->receiverHandlers_[next++]);
            }
        }
        wrapper_->receiverHandlers_.clear();
    }
    // Null is stored as well, so the next call skips the removal and never indexes the emptied id
    // list.
    wrapper_->controllerCallbackReceiver_ = receiver;
    if (receiver == nullptr) {
        return;
    }
    for (const auto& [action, operation] : routes) {
        for (InputActionEvent* phase : {&action->started, &action->performed, &action->canceled}) {
            // The handler keeps the bare pointer, so a receiver must outlive its registration.
            wrapper_->receiverHandlers_.push_back(
                phase->Add([receiver, op = operation](const InputActionCallbackContext& context) {
                    (receiver->*op)(context);
                }));
        }
    }
}

}  // namespace aero
