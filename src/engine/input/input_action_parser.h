#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/binding_slot.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_action_type.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_control_scheme.h"
#include "engine/input/input_interaction.h"

namespace aero::detail {

/// Turns a JSON description into an asset, checking everything first so that a half-valid
/// description never yields a set.
class InputActionParser {
  public:
    static std::unique_ptr<InputActionAsset> Parse(std::string_view text);

  private:
    using Json = nlohmann::json;

    struct PendingBinding {
        InputBinding binding;
        std::string where;
    };
    struct PendingAction {
        std::string where;
        std::string name;
        std::string id;
        InputActionType type = InputActionType::Value;
        std::string expectedControlType;
        std::optional<bool> expectsVector;
        std::string interactions;
        InputInteraction interaction;
        bool initialStateCheck = false;
        std::vector<PendingBinding> bindings;
    };

    [[noreturn]] static void Fail(const std::string& where, const std::string& what) {
        throw std::invalid_argument("input actions: " + where + ": " + what);
    }

    static std::string String(const Json& object, const char* key, const std::string& where,
                              bool required = false);
    static bool Bool(const Json& object, const char* key, const std::string& where, bool fallback);
    static const Json* Array(const Json& object, const char* key, const std::string& where,
                             bool required);

    static PendingAction ParseAction(const Json& json, const std::string& where);
    static InputBinding ParseBinding(const Json& json, const std::string& where);
    static std::vector<BindingSlot> BuildSlots(const PendingAction& action);
    static InputControlScheme ParseControlScheme(const Json& json, const std::string& where);
};

}  // namespace aero::detail
