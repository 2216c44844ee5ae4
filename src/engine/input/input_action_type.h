#pragma once

namespace aero {

/// How an action turns control changes into phases.
enum class InputActionType {
    /// Started and performed when the most actuated bound control first moves off zero, performed
    /// on
    /// every change of the value after that, canceled when the value returns to zero.
    Value,
    /// Started and performed when a bound control crosses the press point, canceled on release; one
    /// press performs once however long it is held.
    Button,
    /// Performed on every change of any bound control, the return to zero included; the value is
    /// that control's, with no choosing between controls.
    PassThrough,
};

inline const char* ToString(InputActionType type) {
    switch (type) {
        case InputActionType::Value:
            return "Value";
        case InputActionType::Button:
            return "Button";
        case InputActionType::PassThrough:
            return "PassThrough";
    }
    return "?";
}

}  // namespace aero
