/*
 * Builds a set of input actions from parsed JSON and answers lookups over it. Ownership runs
 * downward, from the asset to its maps to their actions, while each map points back at its asset.
 * Lookups come in pairs: the Try form returns null on a miss, and the other wraps it and throws.
 * The binding mask and device limit live here, and changing either re-binds the whole set;
 * enabling and disabling are passed on map by map.
 */
#include "engine/input/input_action_asset.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/input/device_layout.h"
#include "engine/input/input_action_parser.h"

namespace aero {

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json) {
    detail::InputActionDescription description = detail::InputActionParser::Read(json);
    // The constructor is private, so std::make_unique could not call it. The asset needs its final
    // heap address now because the maps built below keep a pointer to it.
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    asset->name_ = std::move(description.name);
    for (detail::InputActionDescription::Map& read : description.maps) {
        std::unique_ptr<InputActionMap> map(
            new InputActionMap(*asset, std::move(read.name), std::move(read.id)));
        for (detail::InputActionDescription::Action& action : read.actions) {
            map->actions_.push_back(std::unique_ptr<InputAction>(new InputAction(
                *map, std::move(action.name), std::move(action.id), action.type,
                std::move(action.expectedControlType), std::move(action.interactions),
                action.initialStateCheck, action.valueIsVector, std::move(action.bindings),
                std::move(action.slots))));
        }
        // Moving the unique_ptr leaves the map itself in place, so the reference its actions were
        // given stays good.
        asset->maps_.push_back(std::move(map));
    }
    asset->controlSchemes_ = std::move(description.controlSchemes);
    return asset;
}

InputActionAsset::~InputActionAsset() = default;

InputActionMap* InputActionAsset::TryFindActionMap(std::string_view nameOrId) const {
    const std::string lower = detail::ToLower(nameOrId);
    for (const auto& map : maps_) {
        // The empty check keeps a lookup of "" from matching a map that has no id.
        if (detail::ToLower(map->Name()) == lower ||
            (!map->Id().empty() && detail::ToLower(map->Id()) == lower)) {
            return map.get();
        }
    }
    return nullptr;
}

InputActionMap& InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    if (InputActionMap* map = TryFindActionMap(nameOrId)) {
        return *map;
    }
    throw std::invalid_argument("input actions '" + name_ + "' have no action map '" +
                                std::string(nameOrId) + "'");
}

InputAction* InputActionAsset::TryFindAction(std::string_view nameOrId) const {
    // Splits at the first slash: "Controller/Fire" has it at index 10, giving map "Controller" and
    // action "Fire". With a slash present there is no fallback to the search over all maps.
    const std::size_t slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        InputActionMap* map = TryFindActionMap(nameOrId.substr(0, slash));
        return map ? map->TryFindAction(nameOrId.substr(slash + 1)) : nullptr;
    }
    // Maps are tried in order, names and ids together, so an id hit in an earlier map beats a name
    // hit in a later one.
    for (const auto& map : maps_) {
        if (InputAction* action = map->TryFindAction(nameOrId)) {
            return action;
        }
    }
    return nullptr;
}

InputAction& InputActionAsset::FindAction(std::string_view nameOrId) const {
    if (InputAction* action = TryFindAction(nameOrId)) {
        return *action;
    }
    throw std::invalid_argument("input actions '" + name_ + "' have no action '" +
                                std::string(nameOrId) + "'");
}

bool InputActionAsset::Contains(const InputAction& action) const {
    return &action.ActionMap().Asset() == this;
}

std::vector<InputAction*> InputActionAsset::Actions() const {
    std::vector<InputAction*> actions;
    for (const auto& map : maps_) {
        for (const auto& action : map->Actions()) {
            actions.push_back(action.get());
        }
    }
    return actions;
}

std::vector<const InputBinding*> InputActionAsset::Bindings() const {
    std::vector<const InputBinding*> bindings;
    for (const auto& map : maps_) {
        for (const InputBinding* binding : map->Bindings()) {
            bindings.push_back(binding);
        }
    }
    return bindings;
}

int InputActionAsset::FindBinding(const InputBinding& mask, InputAction*& action) const {
    // The index counts within one action, not across the set: with two actions of 2 and 3
    // bindings, a hit on the second action's first binding returns 0.
    for (InputAction* candidate : Actions()) {
        const auto& bindings = candidate->Bindings();
        for (std::size_t i = 0; i < bindings.size(); ++i) {
            if (bindings[i].Matches(mask)) {
                action = candidate;
                return static_cast<int>(i);
            }
        }
    }
    action = nullptr;
    return -1;
}

void InputActionAsset::SetBindingMask(std::optional<InputBinding> mask) {
    // Stored before the re-bind so that the new mask is in place when the actions bind again;
    // nullopt lifts the restriction.
    bindingMask_ = std::move(mask);
    RebindAll();
}

void InputActionAsset::SetDevices(std::optional<std::vector<InputDevice*>> devices) {
    // The pointers are not owned. An empty list still counts as a set limit, unlike nullopt, which
    // removes it.
    devices_ = std::move(devices);
    RebindAll();
}

void InputActionAsset::RebindAll() {
    for (InputAction* action : Actions()) {
        action->Rebind();
    }
}

void InputActionAsset::Enable() {
    for (const auto& map : maps_) {
        map->Enable();
    }
}

void InputActionAsset::Disable() {
    for (const auto& map : maps_) {
        map->Disable();
    }
}

bool InputActionAsset::Enabled() const {
    for (const auto& map : maps_) {
        if (map->Enabled()) {
            return true;
        }
    }
    return false;
}

}  // namespace aero
