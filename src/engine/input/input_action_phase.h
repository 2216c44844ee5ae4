/*
 * Names the stages an action can be in and turns each into fixed text for messages.
 */
#pragma once

namespace aero {

enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

inline const char* ToString(InputActionPhase phase) {
    switch (phase) {
        case InputActionPhase::Disabled:
            return "Disabled";
        case InputActionPhase::Waiting:
            return "Waiting";
        case InputActionPhase::Started:
            return "Started";
        case InputActionPhase::Performed:
            return "Performed";
        case InputActionPhase::Canceled:
            return "Canceled";
    }
    // Reached only by a value cast from outside the enumerators.
    return "?";
}

}  // namespace aero
