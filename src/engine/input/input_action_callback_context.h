#pragma once

#include <type_traits>

#include "engine/input/input_action_phase.h"
#include "engine/math/vector2.h"

namespace aero {

class InputAction;
class InputControl;

/// What an action callback is told: which action, which control caused it, the phase, the time and
/// the action's value at that moment. A canceled callback carries a zero value.
class InputActionCallbackContext {
  public:
    InputAction& Action() const { return *action_; }
    /// The control whose change caused the callback; null when the action was disabled.
    const InputControl* Control() const { return control_; }
    InputActionPhase Phase() const { return phase_; }
    /// The game clock of the delivering frame.
    double Time() const { return time_; }

    /// ReadValue<float>() or ReadValue<Vector2>(); reading a value as the other kind is a
    /// std::logic_error naming the action (a Button action's value is always a float).
    template <class T>
    T ReadValue() const {
        if constexpr (std::is_same_v<T, float>) {
            return ReadFloat();
        } else {
            static_assert(std::is_same_v<T, Vector2>, "input values are float or Vector2");
            return ReadVector2();
        }
    }
    /// Which kind ReadValue accepts, for handlers shared by several actions.
    bool ValueIsVector2() const { return isVector_; }
    /// True when the value's magnitude is at or past the press point.
    bool ReadValueAsButton() const;
    float Magnitude() const;

  private:
    friend class InputAction;
    InputActionCallbackContext(InputAction& action, const InputControl* control,
                               InputActionPhase phase, double time, Vector2 value, bool isVector)
        : action_(&action),
          control_(control),
          phase_(phase),
          time_(time),
          value_(value),
          isVector_(isVector) {}

    float ReadFloat() const;
    Vector2 ReadVector2() const;

    InputAction* action_;
    const InputControl* control_;
    InputActionPhase phase_;
    double time_;
    Vector2 value_;
    bool isVector_;
};

}  // namespace aero
