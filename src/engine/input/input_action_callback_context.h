#pragma once

#include "engine/input/input_action_phase.h"
#include "engine/input/input_value_reader.h"
#include "engine/math/vector2.h"

namespace aero {

class InputAction;
class InputControl;

/// What an action callback is told: which action, which control caused it, the phase, the time and
/// the action's value at that moment (ReadValue<float>() or ReadValue<Vector2>(); a Button
/// action's value is always a float). A canceled callback carries a zero value.
class InputActionCallbackContext : public InputValueReader<InputActionCallbackContext> {
  public:
    InputAction& Action() const { return *action_; }
    /// The control whose change caused the callback; null when the action was disabled.
    const InputControl* Control() const { return control_; }
    InputActionPhase Phase() const { return phase_; }
    /// The game clock of the delivering frame.
    double Time() const { return time_; }

    /// Which kind ReadValue accepts, for handlers shared by several actions.
    bool ValueIsVector2() const { return isVector_; }
    /// True when the value's magnitude is at or past the press point.
    bool ReadValueAsButton() const;
    float Magnitude() const;

  private:
    friend class InputValueReader<InputActionCallbackContext>;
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
