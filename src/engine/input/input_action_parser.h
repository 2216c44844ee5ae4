#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/binding_slot.h"
#include "engine/input/input_action_type.h"
#include "engine/input/input_binding.h"
#include "engine/input/input_control_scheme.h"
#include "engine/input/input_interaction.h"

namespace aero::detail {

/// A description as read and checked: everything an action set is built from, and nothing the
/// building can still refuse.
struct InputActionDescription {
    struct Action {
        std::string name;
        std::string id;
        InputActionType type = InputActionType::Value;
        std::string expectedControlType;
        std::string interactions;
        bool initialStateCheck = false;
        bool valueIsVector = false;
        std::vector<InputBinding> bindings;
        std::vector<BindingSlot> slots;
    };
    struct Map {
        std::string name;
        std::string id;
        std::vector<Action> actions;
    };

    std::string name;
    std::vector<Map> maps;
    std::vector<InputControlScheme> controlSchemes;
};

/// Reads a JSON description, checking all of it, so that a half-valid description never yields a
/// set; InputActionAsset::FromJson builds the set from what it read.
class InputActionParser {
  public:
    /// std::invalid_argument naming the map, action or binding and the problem.
    static InputActionDescription Read(std::string_view text);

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
