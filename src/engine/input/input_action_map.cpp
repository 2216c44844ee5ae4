/*
 * Finds, lists and switches the actions of one map. A lookup compares lowercased text, names first
 * and ids second, and the throwing form is built on the one that returns null. Enabling and
 * disabling go to each action in turn, and the map keeps no flag of its own: whether it is enabled
 * is worked out from the actions.
 */
#include "engine/input/input_action_map.h"

#include <algorithm>
#include <stdexcept>

#include "engine/input/device_layout.h"

namespace aero {
namespace {

/// Ids are compared with or without the braces some tools write around them.
std::string_view StripBraces(std::string_view id) {
    // "{ab}" becomes "ab"; a lone brace is too short to be stripped.
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') {
        return id.substr(1, id.size() - 2);
    }
    return id;
}

}  // namespace

InputActionMap::~InputActionMap() = default;

InputAction* InputActionMap::TryFindAction(std::string_view nameOrId) const {
    const std::string lower = detail::ToLower(nameOrId);
    for (const auto& action : actions_) {
        if (detail::ToLower(action->Name()) == lower) {
            return action.get();
        }
    }
    // This pass starts after all names have failed, so a later action's name wins over an earlier
    // action's id.
    const std::string_view id = StripBraces(nameOrId);
    for (const auto& action : actions_) {
        if (!action->Id().empty() &&
            detail::ToLower(StripBraces(action->Id())) == detail::ToLower(id)) {
            return action.get();
        }
    }
    return nullptr;
}

InputAction& InputActionMap::FindAction(std::string_view nameOrId) const {
    if (InputAction* action = TryFindAction(nameOrId)) {
        return *action;
    }
    throw std::invalid_argument("input action map '" + name_ + "' has no action '" +
                                std::string(nameOrId) + "'");
}

std::vector<const InputBinding*> InputActionMap::Bindings() const {
    std::vector<const InputBinding*> bindings;
    for (const auto& action : actions_) {
        for (const InputBinding& binding : action->Bindings()) {
            // Points at the actions' own bindings, so the result must not outlive them.
            bindings.push_back(&binding);
        }
    }
    return bindings;
}

void InputActionMap::Enable() {
    for (const auto& action : actions_) {
        action->Enable();
    }
}

void InputActionMap::Disable() {
    for (const auto& action : actions_) {
        action->Disable();
    }
}

bool InputActionMap::Enabled() const {
    // False for a map without actions.
    return std::any_of(actions_.begin(), actions_.end(),
                       [](const auto& action) { return action->Enabled(); });
}

}  // namespace aero
