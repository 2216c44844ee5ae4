/*
 * Turns the JSON text of an action set into a checked description that the asset can build from.
 * Read works map by map: it parses the actions, hands each binding of the map's shared array to
 * the action it names, and then has BuildSlots turn each action's collected bindings into slots.
 * That order matters, because an action's bindings can come from two arrays and its slots refer to
 * them by index. Each step carries a "where" text that grows more exact as names become known, and
 * the code relies on Fail not returning.
 */
#include "engine/input/input_action_parser.h"

#include "engine/input/device_layout.h"
#include "engine/json/json_text.h"

namespace aero::detail {

// An optional string that is absent, null or "" comes back as "", so callers cannot tell these
// apart. A required one fails in all three cases.
std::string InputActionParser::String(const Json& object, const char* key, const std::string& where,
                                      bool required) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) {
            Fail(where, std::string("missing \"") + key + "\"");
        }
        return {};
    }
    if (!it->is_string()) {
        Fail(where, std::string("\"") + key + "\" must be a string");
    }
    std::string value = it->get<std::string>();
    if (required && value.empty()) {
        Fail(where, std::string("\"") + key + "\" must not be empty");
    }
    return value;
}

// The fallback covers an absent key and an explicit null; other non-boolean values, such as 0 or
// "true", are errors.
bool InputActionParser::Bool(const Json& object, const char* key, const std::string& where,
                             bool fallback) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    if (!it->is_boolean()) {
        Fail(where, std::string("\"") + key + "\" must be true or false");
    }
    return it->get<bool>();
}

// Returns a pointer into the given JSON, valid while that JSON lives, or null when an optional
// array is absent or null. With required set the result is not null, which lets Read dereference
// it at once.
const nlohmann::json* InputActionParser::Array(const Json& object, const char* key,
                                               const std::string& where, bool required) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        if (required) {
            Fail(where, std::string("missing \"") + key + "\" array");
        }
        return nullptr;
    }
    if (!it->is_array()) {
        Fail(where, std::string("\"") + key + "\" must be an array");
    }
    return &*it;
}

namespace {

// Maps an expected control type to the kind of value: true for Vector2, false for float. An empty
// result has two meanings, told apart by the flag: known stays true for "" (no constraint) and
// turns false for an unrecognized word.
std::optional<bool> ExpectsVector(const std::string& expected, bool& known) {
    known = true;
    const std::string lower = ToLower(expected);
    if (lower.empty()) {
        return std::nullopt;
    }
    if (lower == "button" || lower == "key" || lower == "axis" || lower == "analog") {
        return false;
    }
    if (lower == "vector2" || lower == "stick" || lower == "dpad") {
        return true;
    }
    known = false;
    return std::nullopt;
}

// Neither lookup is checked here, so the path must name an existing layout and control. BuildSlots
// passes in what InputControlPath::Parse returned.
InputControlType TypeOf(const InputControlPath& path) {
    const DeviceLayout& layout = *FindLayout(path.layout);
    return layout.controls[layout.IndexOf(path.control)].type;
}

}  // namespace

// Reads one action and the bindings nested in it. Slots are not built yet, since the map's shared
// array may add more bindings to this action afterwards.
InputActionParser::PendingAction InputActionParser::ParseAction(const Json& json,
                                                                const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "an action must be an object");
    }
    PendingAction action;
    action.name = String(json, "name", where, true);
    // Swaps the index for the name in later messages: "map 'Controller' actions[0]" becomes "map
    // 'Controller' action 'Fire'".
    action.where = where.substr(0, where.find(" actions[")) + " action '" + action.name + "'";
    action.id = String(json, "id", action.where);

    const std::string type = String(json, "type", action.where);
    const std::string lowerType = ToLower(type);
    // A missing type means Value, which also decides the default of initialStateCheck below.
    if (lowerType.empty() || lowerType == "value") {
        action.type = InputActionType::Value;
    } else if (lowerType == "button") {
        action.type = InputActionType::Button;
    } else if (lowerType == "passthrough") {
        action.type = InputActionType::PassThrough;
    } else {
        Fail(action.where, "type '" + type + "' is not one of Button, PassThrough, Value");
    }

    action.expectedControlType = String(json, "expectedControlType", action.where);
    bool known = true;
    action.expectsVector = ExpectsVector(action.expectedControlType, known);
    if (!known) {
        Fail(action.where, "expectedControlType '" + action.expectedControlType +
                               "' is not one of Button, Key, Axis, Analog, Vector2, Stick, Dpad");
    }

    action.interactions = String(json, "interactions", action.where);
    try {
        // Parsed once here, so a bad string is reported against the action even if no binding ends
        // up using it.
        action.interaction = InputInteraction::Parse(action.interactions);
    } catch (const std::invalid_argument& e) {
        Fail(action.where, e.what());
    }
    if (!String(json, "processors", action.where).empty()) {
        Fail(action.where, "processors are not supported");
    }
    // Defaults to true for Value actions and false for Button and PassThrough, so the type must be
    // settled first.
    action.initialStateCheck =
        Bool(json, "initialStateCheck", action.where, action.type == InputActionType::Value);

    if (const Json* bindings = Array(json, "bindings", action.where, false)) {
        for (std::size_t i = 0; i < bindings->size(); ++i) {
            const std::string bindingWhere = action.where + " bindings[" + std::to_string(i) + "]";
            InputBinding binding = ParseBinding((*bindings)[i], bindingWhere);
            // A nested binding may leave out the action or repeat its name in any letter case;
            // naming a different one is an error.
            if (!binding.action.empty() && ToLower(binding.action) != ToLower(action.name)) {
                Fail(bindingWhere,
                     "names action '" + binding.action + "' but belongs to '" + action.name + "'");
            }
            // Stores the action's own spelling, so "fire" under action "Fire" is kept as "Fire".
            binding.action = action.name;
            action.bindings.push_back({std::move(binding), bindingWhere});
        }
    }
    return action;
}

// Copies the fields and checks their JSON types only. Whether the path, parts and interactions
// make sense is left to BuildSlots, which knows the action and the neighboring bindings.
InputBinding InputActionParser::ParseBinding(const Json& json, const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "a binding must be an object");
    }
    InputBinding binding;
    binding.path = String(json, "path", where, true);
    // From here on messages can quote the path as well as the index.
    const std::string located = where + " (path '" + binding.path + "')";
    binding.name = String(json, "name", located);
    binding.id = String(json, "id", located);
    binding.interactions = String(json, "interactions", located);
    binding.processors = String(json, "processors", located);
    binding.groups = String(json, "groups", located);
    binding.action = String(json, "action", located);
    binding.isComposite = Bool(json, "isComposite", located, false);
    binding.isPartOfComposite = Bool(json, "isPartOfComposite", located, false);
    return binding;
}

// Groups an action's bindings into slots, one for each plain binding or composite, with parts
// stored inside their composite's slot. A plain binding, a composite and two parts are 4 bindings
// but 2 slots, with bindingIndex 0 and 1, and the parts hold indices 2 and 3. The caller must keep
// the bindings in this same order or the indices point at the wrong ones.
std::vector<BindingSlot> InputActionParser::BuildSlots(const PendingAction& action) {
    std::vector<BindingSlot> slots;
    // The composite whose parts may follow (a plain index: GCC 12 misreads an optional here).
    constexpr std::size_t kNoComposite = SIZE_MAX;
    // An index stays usable when push_back moves the slots to new storage, where a reference would
    // dangle.
    std::size_t open = kNoComposite;
    for (std::size_t i = 0; i < action.bindings.size(); ++i) {
        const InputBinding& binding = action.bindings[i].binding;
        const std::string where = action.bindings[i].where + " (path '" + binding.path + "')";
        if (!binding.processors.empty()) {
            Fail(where, "processors are not supported");
        }
        if (binding.isComposite && binding.isPartOfComposite) {
            Fail(where, "a binding cannot be both a composite and a part of one");
        }
        // Without an expected type both kinds pass. With "Button" the expectation is float, so a
        // binding that gives a Vector2 is refused.
        auto checkKind = [&](bool producesVector) {
            if (action.expectsVector && *action.expectsVector != producesVector) {
                Fail(where, std::string("gives a ") + (producesVector ? "Vector2" : "float") +
                                " value but action '" + action.name + "' expects " +
                                action.expectedControlType);
            }
        };
        // A binding's own interactions replace the action's; the two are not combined.
        auto interactionOf = [&]() {
            if (binding.interactions.empty()) {
                return action.interaction;
            }
            try {
                return InputInteraction::Parse(binding.interactions);
            } catch (const std::invalid_argument& e) {
                Fail(where, e.what());
            }
        };
        auto parsePath = [&]() {
            try {
                return InputControlPath::Parse(binding.path);
            } catch (const std::invalid_argument& e) {
                Fail(where, e.what());
            }
        };

        if (binding.isPartOfComposite) {
            // Parts are legal only while a composite is open; earlier parts do not close it, a
            // plain binding does.
            if (open == kNoComposite) {
                Fail(where, "part '" + binding.name +
                                "' must directly follow a composite binding of its action");
            }
            BindingSlot& composite = slots[open];
            const int part = composite.composite->PartIndex(binding.name);
            if (part < 0) {
                Fail(where, "'" + binding.name + "' is not a part of " +
                                composite.composite->Name() +
                                " (parts: " + composite.composite->PartNames() + ")");
            }
            if (!binding.interactions.empty()) {
                Fail(where, "interactions belong on the composite, not on its parts");
            }
            // A part gets no slot of its own, and the composite stays open for the next one. No
            // slot is added on this path, so the reference taken above remains valid.
            composite.parts.push_back({part, i, parsePath()});
            continue;
        }

        BindingSlot slot;
        slot.bindingIndex = i;
        slot.interaction = interactionOf();
        if (binding.isComposite) {
            try {
                // For a composite the path field holds the composite's type, such as "2DVector",
                // rather than a control path.
                slot.composite = InputComposite::Parse(binding.path);
            } catch (const std::invalid_argument& e) {
                Fail(where, e.what());
            }
            slot.producesVector = slot.composite->IsVector();
            checkKind(slot.producesVector);
            slots.push_back(std::move(slot));
            // Opens the slot just added; a composite that directly follows another takes over from
            // it.
            open = slots.size() - 1;
            continue;
        }
        // A plain binding ends the run of parts, so a part after it is rejected.
        open = kNoComposite;
        slot.path = parsePath();
        slot.producesVector = TypeOf(slot.path) == InputControlType::Vector2;
        checkKind(slot.producesVector);
        slots.push_back(std::move(slot));
    }
    return slots;
}

// Reads one control scheme. A scheme without devices is accepted and gets an empty list.
InputControlScheme InputActionParser::ParseControlScheme(const Json& json,
                                                         const std::string& where) {
    if (!json.is_object()) {
        Fail(where, "a control scheme must be an object");
    }
    InputControlScheme scheme;
    scheme.name = String(json, "name", where, true);
    const std::string named = "control scheme '" + scheme.name + "'";
    scheme.bindingGroup = String(json, "bindingGroup", named);
    if (const Json* devices = Array(json, "devices", named, false)) {
        for (std::size_t i = 0; i < devices->size(); ++i) {
            const std::string deviceWhere = named + " devices[" + std::to_string(i) + "]";
            const Json& device = (*devices)[i];
            if (!device.is_object()) {
                Fail(deviceWhere, "a device requirement must be an object");
            }
            InputControlScheme::DeviceRequirement requirement;
            requirement.devicePath = String(device, "devicePath", deviceWhere, true);
            const std::string& path = requirement.devicePath;
            // A device path is a known layout name in angle brackets: "<Gamepad>" has 9
            // characters, and the 7 from index 1 are "Gamepad". The minimum of 3 rules out "<>",
            // which names nothing.
            if (path.size() < 3 || path.front() != '<' || path.back() != '>' ||
                !FindLayout(std::string_view(path).substr(1, path.size() - 2))) {
                Fail(deviceWhere, "unknown device path '" + path + "' (known: " +
                                      KnownLayoutNames() + ", each in angle brackets)");
            }
            requirement.isOptional = Bool(device, "isOptional", deviceWhere, false);
            requirement.isOR = Bool(device, "isOR", deviceWhere, false);
            scheme.devices.push_back(std::move(requirement));
        }
    }
    return scheme;
}

// Stops at the first problem, so a caller gets either a full description or an exception, not a
// partial result.
InputActionDescription InputActionParser::Read(std::string_view text) {
    Json root;
    try {
        root = JsonText::Parse(text);
    } catch (const JsonTextError& e) {
        // Rethrown as std::invalid_argument so that syntax errors reach callers as the same type
        // as the other input errors.
        throw std::invalid_argument(std::string("input actions: ") + e.what());
    }
    if (!root.is_object()) {
        Fail("description", "must be a JSON object with a \"maps\" array");
    }
    InputActionDescription description;
    description.name = String(root, "name", "description");
    const Json& maps = *Array(root, "maps", "description", true);

    for (std::size_t m = 0; m < maps.size(); ++m) {
        const std::string mapIndex = "maps[" + std::to_string(m) + "]";
        const Json& mapJson = maps[m];
        if (!mapJson.is_object()) {
            Fail(mapIndex, "a map must be an object");
        }
        const std::string mapName = String(mapJson, "name", mapIndex, true);
        // A map is found by its name or its id, so a name may take neither of an earlier map.
        const std::string lowerName = ToLower(mapName);
        for (const InputActionDescription::Map& other : description.maps) {
            if (ToLower(other.name) == lowerName ||
                (!other.id.empty() && ToLower(other.id) == lowerName)) {
                Fail(mapIndex, "a second map named '" + mapName + "'");
            }
        }
        const std::string mapWhere = "map '" + mapName + "'";
        InputActionDescription::Map map{mapName, String(mapJson, "id", mapWhere), {}};

        std::vector<PendingAction> actions;
        if (const Json* actionsJson = Array(mapJson, "actions", mapWhere, false)) {
            for (std::size_t a = 0; a < actionsJson->size(); ++a) {
                PendingAction action = ParseAction(
                    (*actionsJson)[a], mapWhere + " actions[" + std::to_string(a) + "]");
                // Compared without case, so "fire" after "Fire" is a duplicate. The message gives
                // the index because the name alone would fit both.
                for (const PendingAction& other : actions) {
                    if (ToLower(other.name) == ToLower(action.name)) {
                        Fail(mapWhere + " actions[" + std::to_string(a) + "]",
                             "a second action named '" + action.name + "'");
                    }
                }
                actions.push_back(std::move(action));
            }
        }

        if (const Json* bindings = Array(mapJson, "bindings", mapWhere, false)) {
            std::string openComposite;  // action of the composite whose parts may follow
            for (std::size_t b = 0; b < bindings->size(); ++b) {
                const std::string where = mapWhere + " bindings[" + std::to_string(b) + "]";
                InputBinding binding = ParseBinding((*bindings)[b], where);
                const std::string located = where + " (path '" + binding.path + "')";
                if (binding.isPartOfComposite) {
                    // A part may leave out its action and takes that of the open composite.
                    if (binding.action.empty()) {
                        binding.action = openComposite;
                    }
                    // Adjacency is checked here in the map's array, because BuildSlots sees one
                    // action's bindings at a time. For a Steer composite, a Fire binding and then
                    // a Steer part, BuildSlots would find the part right behind its composite;
                    // here the Fire binding has already closed it.
                    if (openComposite.empty() ||
                        ToLower(openComposite) != ToLower(binding.action)) {
                        Fail(located, "part '" + binding.name +
                                          "' must directly follow a composite binding of its "
                                          "action");
                    }
                } else {
                    // A plain binding clears the open composite; a new composite replaces it.
                    openComposite = binding.isComposite ? binding.action : std::string();
                }
                if (binding.action.empty()) {
                    Fail(located, "missing \"action\"");
                }
                PendingAction* owner = nullptr;
                // Action names are unique within the map by now, ignoring case, so at most one
                // matches and the loop needs no early exit.
                for (PendingAction& action : actions) {
                    if (ToLower(action.name) == ToLower(binding.action)) {
                        owner = &action;
                    }
                }
                if (!owner) {
                    Fail(located, "no action '" + binding.action + "' in " + mapWhere);
                }
                binding.action = owner->name;
                // Added behind the bindings nested in the action itself, which therefore keep the
                // lower indices.
                owner->bindings.push_back({std::move(binding), where});
            }
        }

        for (PendingAction& action : actions) {
            // Has to run before the bindings are moved out below, since it reads their paths and
            // names. Slots refer to bindings by index, so the move does not disturb them.
            std::vector<BindingSlot> slots = BuildSlots(action);
            // The expected type decides when there is one; otherwise the first slot does, and an
            // action without slots counts as float. With no expected type, a float slot followed
            // by a Vector2 slot gives a float action.
            const bool valueIsVector = action.expectsVector
                                           ? *action.expectsVector
                                           : (!slots.empty() && slots.front().producesVector);
            std::vector<InputBinding> bindings;
            for (PendingBinding& pending : action.bindings) {
                // Keeps the order that the slot indices were built on.
                bindings.push_back(std::move(pending.binding));
            }
            map.actions.push_back({action.name, action.id, action.type, action.expectedControlType,
                                   action.interactions, action.initialStateCheck, valueIsVector,
                                   std::move(bindings), std::move(slots)});
        }
        description.maps.push_back(std::move(map));
    }

    // Optional: when absent or null, the description simply has no schemes.
    if (const Json* schemes = Array(root, "controlSchemes", "description", false)) {
        for (std::size_t s = 0; s < schemes->size(); ++s) {
            description.controlSchemes.push_back(
                ParseControlScheme((*schemes)[s], "controlSchemes[" + std::to_string(s) + "]"));
        }
    }
    return description;
}

}  // namespace aero::detail
