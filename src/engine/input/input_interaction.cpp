/*
 * Parses the text of a single interaction, a name with optional name=value parameters, into an
 * InputInteraction. Parse trims, rejects a second interaction, checks the name, then consumes the
 * parameters one by one. Blank text gives the default result, and any error throws with the
 * interaction quoted.
 */
#include "engine/input/input_interaction.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/input/device_layout.h"

namespace aero::detail {
namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// Copies the view because strtof needs a terminated string. The end check refuses trailing text
// such as "0.5x"; the empty check is separate because there the end pointer also equals the
// string's end.
float ParseNumber(std::string_view text, const std::string& what) {
    const std::string copy(Trim(text));
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (copy.empty() || end != copy.c_str() + copy.size()) {
        throw std::invalid_argument(what + " must be a number, not '" + copy + "'");
    }
    return value;
}

}  // namespace

InputInteraction InputInteraction::Parse(std::string_view text) {
    text = Trim(text);
    InputInteraction result;
    if (text.empty()) {
        return result;
    }
    const std::string quoted = "interaction '" + std::string(text) + "'";
    // Separators inside parentheses belong to the parameters, so only those at depth 0 mean a
    // second interaction: "Press;Press" throws.
    int depth = 0;
    for (char c : text) {
        depth += c == '(' ? 1 : c == ')' ? -1 : 0;
        if (depth == 0 && (c == ';' || c == ',')) {
            throw std::invalid_argument(quoted + ": only one interaction per action or binding");
        }
    }
    const std::size_t open = text.find('(');
    const std::string_view name = Trim(text.substr(0, open));
    if (ToLower(name) != "press") {
        throw std::invalid_argument("unknown " + quoted + " (known: Press)");
    }
    result.kind = Kind::Press;
    if (open == std::string_view::npos) {
        return result;
    }
    // Must come before the length below, which counts on a closing parenthesis to avoid wrapping
    // below zero.
    if (text.back() != ')') {
        throw std::invalid_argument(quoted + ": parameters must end with ')'");
    }
    // For "Press(behavior=2)", open is 5 and the size 17, leaving 10 characters: "behavior=2".
    std::string_view params = text.substr(open + 1, text.size() - open - 2);
    // A trailing comma is accepted, an empty entry before another parameter is not, and a repeated
    // parameter keeps its last value.
    while (!Trim(params).empty()) {
        const std::size_t comma = params.find(',');
        const std::string_view param = Trim(params.substr(0, comma));
        params = comma == std::string_view::npos ? std::string_view() : params.substr(comma + 1);
        const std::size_t eq = param.find('=');
        if (eq == std::string_view::npos) {
            throw std::invalid_argument(quoted + ": parameter '" + std::string(param) +
                                        "' must be name=value");
        }
        const std::string key = ToLower(Trim(param.substr(0, eq)));
        const float value = ParseNumber(param.substr(eq + 1), quoted + " parameter " + key);
        if (key == "behavior") {
            if (value != 0.0f && value != 1.0f && value != 2.0f) {
                throw std::invalid_argument(quoted + ": behavior must be 0, 1 or 2");
            }
            // The cast ties the numbers written in descriptions to the enumerators' values.
            result.behavior = static_cast<Behavior>(static_cast<int>(value));
        } else if (key == "presspoint") {
            // Written as a negated range so that NaN, which strtof accepts, fails too.
            if (!(value > 0.0f && value <= 1.0f)) {
                throw std::invalid_argument(quoted + ": pressPoint must be in (0, 1]");
            }
            result.pressPoint = value;
        } else {
            throw std::invalid_argument(quoted + ": unknown parameter '" + key +
                                        "' (known: behavior, pressPoint)");
        }
    }
    return result;
}

}  // namespace aero::detail
