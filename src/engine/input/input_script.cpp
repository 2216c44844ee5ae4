#include "engine/input/input_script.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/input/device_layout.h"
#include "engine/json/json_text.h"

namespace aero {
namespace {

[[noreturn]] void Fail(std::string_view source, int line, const std::string& what) {
    throw std::invalid_argument(std::string(source) + " line " + std::to_string(line) + ": " +
                                what);
}

bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (IsBlank(line)) {
            continue;
        }
        nlohmann::json json;
        try {
            json = JsonText::Parse(line);
        } catch (const JsonTextError& e) {
            // Each line is its own text, so its own "line 1" would only confuse.
            std::string_view what = e.what();
            if (what.starts_with("line 1, ")) {
                what.remove_prefix(8);
            }
            Fail(sourceName, lineNumber, std::string(what));
        }
        if (!json.is_object()) {
            Fail(sourceName, lineNumber, "each line must be one JSON object");
        }
        for (const auto& [key, value] : json.items()) {
            if (key != "t" && key != "control" && key != "value") {
                Fail(sourceName, lineNumber,
                     "unknown key '" + JsonText::Cut(key) + "' (expected t, control, value)");
            }
        }

        Entry entry;
        entry.line = lineNumber;
        const auto t = json.find("t");
        if (t == json.end() || !t->is_number() || !std::isfinite(t->get<double>()) ||
            t->get<double>() < 0.0) {
            Fail(sourceName, lineNumber, "\"t\" must be a number of seconds, 0 or more");
        }
        entry.t = t->get<double>();
        if (!script.entries.empty() && entry.t < script.entries.back().t) {
            Fail(sourceName, lineNumber,
                 "\"t\" " + JsonText::Excerpt(*t) + " comes before line " +
                     std::to_string(script.entries.back().line) + "'s " +
                     JsonText::Excerpt(script.entries.back().t) + "; lines must be in time order");
        }

        const auto control = json.find("control");
        if (control == json.end() || !control->is_string()) {
            Fail(sourceName, lineNumber, "\"control\" must be a control path string");
        }
        try {
            entry.control = InputControlPath::Parse(control->get<std::string>());
        } catch (const std::invalid_argument& e) {
            Fail(sourceName, lineNumber, e.what());
        }
        const detail::DeviceLayout& layout = *detail::FindLayout(entry.control.layout);
        const detail::ControlDef& def = layout.controls[layout.IndexOf(entry.control.control)];
        if (!def.Writable()) {
            Fail(sourceName, lineNumber,
                 "control '" + entry.control.ToString() + "' is derived and cannot be written");
        }

        const auto value = json.find("value");
        const bool wantsVector = def.type == InputControlType::Vector2;
        if (value == json.end()) {
            Fail(sourceName, lineNumber, "missing \"value\"");
        }
        if (value->is_number()) {
            entry.value = {value->get<float>(), 0.0f};
        } else if (value->is_array() && value->size() == 2 && (*value)[0].is_number() &&
                   (*value)[1].is_number()) {
            entry.isVector = true;
            entry.value = {(*value)[0].get<float>(), (*value)[1].get<float>()};
        } else {
            Fail(sourceName, lineNumber, "\"value\" must be a number or [x, y]");
        }
        if (entry.isVector != wantsVector) {
            Fail(sourceName, lineNumber,
                 "control '" + entry.control.ToString() + "' takes " +
                     (wantsVector ? "a 2D value [x, y]" : "a single number"));
        }
        // Checked as the floats the control keeps, so that 1e300 (infinity as a float) is refused.
        if (!def.InRange(entry.value.x) || !def.InRange(entry.value.y)) {
            Fail(sourceName, lineNumber,
                 "\"value\" " + JsonText::Excerpt(*value) + " is out of range for control '" +
                     entry.control.ToString() + "' (each component from " +
                     JsonText::Excerpt(def.minValue) + " to " + JsonText::Excerpt(def.maxValue) +
                     ")");
        }
        script.entries.push_back(std::move(entry));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string text;
    if (const std::string problem = JsonText::ReadFile(file, text); !problem.empty()) {
        throw std::runtime_error("cannot read input script '" + file.string() + "': it " + problem);
    }
    return Parse(text, "input script '" + file.string() + "'");
}

}  // namespace aero
