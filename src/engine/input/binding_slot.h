#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/input/input_composite.h"
#include "engine/input/input_control_path.h"
#include "engine/input/input_interaction.h"

namespace aero::detail {

/// One source of an action's value: a plain binding, or a composite with its parts. Indices refer
/// to the action's list of bindings.
struct BindingSlot {
    struct Part {
        int part = 0;  // InputComposite::PartIndex
        std::size_t bindingIndex = 0;
        InputControlPath path;
    };

    std::size_t bindingIndex = 0;
    std::optional<InputComposite> composite;
    InputControlPath path;  // plain bindings only
    bool producesVector = false;
    std::vector<Part> parts;
    InputInteraction interaction;  // the binding's own, else the action's
};

}  // namespace aero::detail
