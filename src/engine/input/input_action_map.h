#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"
#include "engine/input/input_binding.h"

namespace aero {

class InputActionAsset;

/// A named group of actions in an action set, enabled and disabled together.
class InputActionMap {
  public:
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Id() const { return id_; }
    InputActionAsset& Asset() const { return *asset_; }
    /// In the order described.
    const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }

    /// By name (case-insensitive) or id; std::invalid_argument naming the map and the name.
    InputAction& FindAction(std::string_view nameOrId) const;
    InputAction* TryFindAction(std::string_view nameOrId) const;
    /// Every action's bindings, action by action.
    std::vector<const InputBinding*> Bindings() const;

    void Enable();
    void Disable();
    /// True while any of its actions is enabled.
    bool Enabled() const;

  private:
    friend class InputActionAsset;
    InputActionMap(InputActionAsset& asset, std::string name, std::string id)
        : asset_(&asset), name_(std::move(name)), id_(std::move(id)) {}

    InputActionAsset* asset_;
    std::string name_;
    std::string id_;
    std::vector<std::unique_ptr<InputAction>> actions_;
};

}  // namespace aero
