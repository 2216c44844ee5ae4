/*
 * Supplies the control type's name for error text, with "?" for a value outside the enumerators.
 */
#include "engine/input/input_control_type.h"

namespace aero {

const char* ToString(InputControlType type) {
    switch (type) {
        case InputControlType::Button:
            return "Button";
        case InputControlType::Axis:
            return "Axis";
        case InputControlType::Vector2:
            return "Vector2";
    }
    return "?";
}

}  // namespace aero
