/*
 * Turns input script text into time-ordered entries, frame times and per-frame answer lists,
 * giving up on the whole script at the first bad line. Parse sorts each JSON line into a frame,
 * pointer, screen or control line by the keys it holds, and checks it before adding it to the
 * result. One running time is shared by all four kinds, so no line can step back behind an earlier
 * one. Control lines are also checked against the device layouts, so a bad path, shape or range is
 * reported with its line rather than during play. Load reads a file and hands its text to Parse.
 */
#include "engine/input/input_script.h"

#include <algorithm>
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

// Counts \r as blank, so empty lines in a file with CRLF line ends are skipped too.
bool IsBlank(std::string_view line) {
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

constexpr float kMaxPointer = 100000.f;
constexpr float kMaxScreen = 16384.f;
constexpr std::int64_t kMaxPointerId = 64;

/// `json[key]` as [x, y], each within [low, high].
Vector2 Pair(const nlohmann::json& json, const char* key, float high, float low,
             std::string_view source, int line) {
    // The upper bound is the parameter before the lower one; a call with the two swapped would
    // refuse every pair.
    const auto found = json.find(key);
    if (found == json.end() || !found->is_array() || found->size() != 2 ||
        !(*found)[0].is_number() || !(*found)[1].is_number()) {
        Fail(source, line, std::string("\"") + key + "\" must be [x, y]");
    }
    const double x = (*found)[0].get<double>();
    const double y = (*found)[1].get<double>();
    // Compared as doubles before narrowing, so a huge number is refused rather than turned into
    // infinity. The negated test also refuses NaN, for which each comparison is false.
    if (!(x >= low && x <= high && y >= low && y <= high)) {
        Fail(source, line,
             std::string("\"") + key + "\" " + JsonText::Excerpt(*found) +
                 " is out of range (each from " + JsonText::Excerpt(low) + " to " +
                 JsonText::Excerpt(high) + ")");
    }
    return {static_cast<float>(x), static_cast<float>(y)};
}

}  // namespace

InputScript InputScript::Parse(std::string_view text, std::string_view sourceName) {
    InputScript script;
    int lineNumber = 0;
    // The time of the latest line with one, and that line: every kind of line keeps time order.
    double lastTime = 0.0;
    int lastLine = 0;
    std::size_t start = 0;
    // The min turns "no newline found" into the end of the text, so the last line needs no
    // newline. For the text "\n" (size 1) start goes 0, 1, 2: the empty line after the newline is
    // visited and skipped as blank.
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
            // The prefix is 8 characters long; what is left of the message follows the script's
            // real line number.
            if (what.starts_with("line 1, ")) {
                what.remove_prefix(8);
            }
            Fail(sourceName, lineNumber, std::string(what));
        }
        if (!json.is_object()) {
            Fail(sourceName, lineNumber, "each line must be one JSON object");
        }
        const auto t = json.find("t");
        const auto frame = json.find("frame");
        // Serves both "t" and "frame". Equal times pass and only a step back fails: after 1.0,
        // another 1.0 is accepted and 0.9 is refused. It moves lastTime and lastLine forward, so
        // it has to run on the lines in file order. Negative times are refused first, so the first
        // timed line cannot fall below the initial 0.0.
        const auto checkTime = [&](const nlohmann::json& time, const char* key) {
            if (!time.is_number() || !std::isfinite(time.get<double>()) ||
                time.get<double>() < 0.0) {
                Fail(sourceName, lineNumber,
                     std::string("\"") + key + "\" must be a number of seconds, 0 or more");
            }
            const double at = time.get<double>();
            if (at < lastTime) {
                Fail(sourceName, lineNumber,
                     std::string("\"") + key + "\" " + JsonText::Excerpt(time) +
                         " comes before line " + std::to_string(lastLine) + "'s " +
                         JsonText::Excerpt(lastTime) + "; lines must be in time order");
            }
            lastTime = at;
            lastLine = lineNumber;
            return at;
        };

        if (frame != json.end()) {
            const auto answers = json.find("answers");
            // Counting the members finds strangers without looking at their names: with "answers"
            // present the size must be 2, without it 1, so a "t" beside "frame" is refused.
            if (json.size() != (answers == json.end() ? 1u : 2u)) {
                Fail(sourceName, lineNumber,
                     "a frame line holds \"frame\" and \"answers\" and nothing else");
            }
            const double at = checkTime(*frame, "frame");
            // Frames must strictly rise, while other lines may share a time: a frame at 0.5 may
            // follow an entry at 0.5 but not another frame at 0.5. This also keeps the keys of
            // script.answers distinct.
            if (!script.frames.empty() && at <= script.frames.back()) {
                Fail(sourceName, lineNumber,
                     "\"frame\" " + JsonText::Excerpt(*frame) + " repeats the frame before it");
            }
            script.frames.push_back(at);
            if (answers != json.end()) {
                // The JSON library marks whole numbers without a minus sign as unsigned, so -1 and
                // 3.0 are both refused. An empty list passes and is stored, which keeps it apart
                // from a frame line without the key.
                if (!answers->is_array() ||
                    !std::all_of(answers->begin(), answers->end(),
                                 [](const nlohmann::json& n) { return n.is_number_unsigned(); })) {
                    Fail(sourceName, lineNumber,
                         "\"answers\" must be a list of exchange numbers, 0 or more");
                }
                script.answers[at] = answers->get<std::vector<std::uint64_t>>();
            }
            continue;
        }

        // "pointer" wins over "screen", and a line with neither is taken as a control line. A line
        // that mixes kinds then fails below on a key foreign to the chosen kind.
        const bool isPointer = json.contains("pointer");
        const bool isScreen = json.contains("screen");
        const char* expected = isPointer  ? "t, pointer, position, id"
                               : isScreen ? "t, screen"
                                          : "t, control, value";
        for (const auto& [key, value] : json.items()) {
            const bool known =
                key == "t" || (isPointer  ? key == "pointer" || key == "position" || key == "id"
                               : isScreen ? key == "screen"
                                          : key == "control" || key == "value");
            if (!known) {
                Fail(sourceName, lineNumber,
                     "unknown key '" + JsonText::Cut(key) + "' (expected " + expected + ")");
            }
        }

        Entry entry;
        entry.line = lineNumber;
        if (t == json.end()) {
            Fail(sourceName, lineNumber, "\"t\" must be a number of seconds, 0 or more");
        }
        entry.t = checkTime(*t, "t");

        if (isPointer) {
            entry.kind = Kind::Pointer;
            const auto& action = json["pointer"];
            // A value that is not a string equals none of the three words, so it ends in the same
            // error as a misspelled one.
            if (action == "move") {
                entry.pointer = PointerAction::Move;
            } else if (action == "down") {
                entry.pointer = PointerAction::Down;
            } else if (action == "up") {
                entry.pointer = PointerAction::Up;
            } else {
                Fail(sourceName, lineNumber,
                     "\"pointer\" " + JsonText::Excerpt(action) +
                         " must be \"move\", \"down\" or \"up\"");
            }
            entry.value = Pair(json, "position", kMaxPointer, -kMaxPointer, sourceName, lineNumber);
            if (const auto id = json.find("id"); id != json.end()) {
                if (!id->is_number_integer() || id->get<std::int64_t>() < -1 ||
                    id->get<std::int64_t>() > kMaxPointerId) {
                    Fail(sourceName, lineNumber,
                         "\"id\" " + JsonText::Excerpt(*id) +
                             " must be a whole number from -1 to " + std::to_string(kMaxPointerId));
                }
                entry.pointerId = id->get<int>();
            }
            script.entries.push_back(std::move(entry));
            continue;
        }
        if (isScreen) {
            entry.kind = Kind::Screen;
            entry.value = Pair(json, "screen", kMaxScreen, 1.f, sourceName, lineNumber);
            script.entries.push_back(std::move(entry));
            continue;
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
        // Neither lookup is checked here; both rely on the path parse above to let through only
        // layouts and controls that exist.
        const detail::DeviceLayout& layout = *detail::FindLayout(entry.control.layout);
        const detail::ControlDef& def = layout.controls[layout.IndexOf(entry.control.control)];
        // InputSystem::Enqueue throws for a read-only control while a frame is running; refusing
        // it here names the script line instead.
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
            // A single number goes in x and y stays 0. The range check below tests both
            // components, so it also needs 0 to lie in the control's range.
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
    // Parse's std::invalid_argument passes through, so a caller can tell a malformed script from
    // an unreadable file, which gives std::runtime_error.
    return Parse(text, "input script '" + file.string() + "'");
}

}  // namespace aero
