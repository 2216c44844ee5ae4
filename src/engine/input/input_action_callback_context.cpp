/*
 * Reads the value captured for an action callback and refuses to hand it back as the wrong kind.
 * One Vector2 field stores both kinds, and a flag says which one it holds.
 */
#include "engine/input/input_action_callback_context.h"

#include <cmath>
#include <stdexcept>

#include "engine/input/input_action.h"
#include "engine/input/input_control.h"

namespace aero {

float InputActionCallbackContext::ReadFloat() const {
    if (isVector_) {
        throw std::logic_error("action '" + action_->QualifiedName() +
                               "' has a Vector2 value; read it with ReadValue<Vector2>()");
    }
    // A float value travels in x.
    return value_.x;
}

Vector2 InputActionCallbackContext::ReadVector2() const {
    if (!isVector_) {
        throw std::logic_error("action '" + action_->QualifiedName() +
                               "' has a float value; read it with ReadValue<float>()");
    }
    return value_;
}

float InputActionCallbackContext::Magnitude() const {
    // The sign of a float is dropped, so -0.7 counts toward a press as much as 0.7 does.
    return isVector_ ? value_.Magnitude() : std::fabs(value_.x);
}

bool InputActionCallbackContext::ReadValueAsButton() const {
    return Magnitude() >= InputControl::kPressPoint;
}

}  // namespace aero
