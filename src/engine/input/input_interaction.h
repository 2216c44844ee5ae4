#pragma once

#include <string_view>

#include "engine/input/input_control.h"

namespace aero::detail {

/// An interaction named on an action or binding. Only "Press" exists: it turns any control into a
/// button with its own press point, and picks when it performs.
struct InputInteraction {
    enum class Kind { None, Press };
    enum class Behavior {
        PressOnly = 0,        // started and performed on press, canceled on release
        ReleaseOnly = 1,      // started on press, performed on release
        PressAndRelease = 2,  // started and performed on press, performed again on release
    };

    Kind kind = Kind::None;
    Behavior behavior = Behavior::PressOnly;
    float pressPoint = InputControl::kPressPoint;

    /// Releasing below a lower point than the press keeps a noisy analog trigger from chattering.
    float ReleasePoint() const { return pressPoint * 0.75f; }

    /// "" is none; "Press" or "Press(behavior=1,pressPoint=0.6)". std::invalid_argument for
    /// anything else, including more than one interaction.
    static InputInteraction Parse(std::string_view text);
};

}  // namespace aero::detail
