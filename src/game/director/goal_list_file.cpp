/*
 * Turns JSON text into a GoalList, or throws GoalListFileError at the first problem found. Load
 * reads the file and hands its text to Parse, which checks the top level and then passes each
 * array entry to ReadGoal with a label for messages. The list is built locally and returned only
 * after every entry has passed, so a caller gets a complete list or none.
 */
#include "game/director/goal_list_file.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/json/json_text.h"

namespace aero {
namespace {

using Json = nlohmann::json;

constexpr const char* kKills = "numberOfEnemiesToKill";
constexpr const char* kTime = "expectedTime";
// Far beyond any goal worth playing, and small enough that kills × 100, the goal's score, stays a
// 32-bit integer.
constexpr std::int64_t kMaxKills = 100000;
// A second to a day: a shorter expected time would make the goal's score (kills per 100 s)
// meaninglessly large.
constexpr float kMinSeconds = 1.f;
constexpr float kMaxSeconds = 86400.f;

// Uses the stream's default of six significant digits: 86400 prints as 86400 and 1.5 as 1.5.
std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

Goal ReadGoal(const Json& entry, const std::string& where) {
    // Throws on every call, so the code after a check can rely on that check having held.
    const auto fail = [&](std::string_view field, const std::string& message) {
        throw GoalListFileError(where + ": \"" + JsonText::Cut(field) + "\" " + message);
    };
    if (!entry.is_object()) {
        throw GoalListFileError(where + ": must be a JSON object with \"" + kKills + "\" and \"" +
                                kTime + "\"");
    }
    // Unknown fields are looked for before missing ones, so a misspelt name is reported as itself
    // and not as an absent field.
    for (const auto& [key, value] : entry.items()) {
        if (key != kKills && key != kTime) {
            fail(key, "is not a field of a goal");
        }
    }
    for (const char* field : {kKills, kTime}) {
        if (!entry.contains(field)) {
            fail(field, "is missing");
        }
    }

    Goal goal;
    const Json& kills = entry.at(kKills);
    // Accepts signed and unsigned integers; a value written as 5.0 is held as floating point and
    // refused.
    if (!kills.is_number_integer()) {
        fail(kKills, "must be a whole number, got " + JsonText::Excerpt(kills));
    }
    // Compared in the parsed type: an unsigned value above INT64_MAX would wrap as a signed one.
    const bool inRange =
        kills.is_number_unsigned()
            ? kills.get<std::uint64_t>() >= 1 &&
                  kills.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxKills)
            : kills.get<std::int64_t>() >= 1 && kills.get<std::int64_t>() <= kMaxKills;
    if (!inRange) {
        fail(kKills, "must be from 1 to " + std::to_string(kMaxKills) + ", got " +
                         JsonText::Excerpt(kills));
    }
    goal.numberOfEnemiesToKill = static_cast<std::int32_t>(kills.get<std::int64_t>());

    const Json& time = entry.at(kTime);
    if (!time.is_number()) {
        fail(kTime, "must be a number of seconds, got " + JsonText::Excerpt(time));
    }
    const double seconds = time.get<double>();
    const float stored = static_cast<float>(seconds);
    // Tests the float after narrowing, so 86400.001 rounds to 86400 and passes. The negated form
    // also refuses NaN, for which both comparisons are false.
    if (!(stored >= kMinSeconds && stored <= kMaxSeconds)) {
        fail(kTime, "must be from " + Number(kMinSeconds) + " to " + Number(kMaxSeconds) +
                        " seconds, got " + Number(seconds));
    }
    goal.expectedTime = stored;
    return goal;
}

}  // namespace

GoalList GoalListFile::Load(const std::filesystem::path& file) {
    std::string text;
    if (const std::string problem = JsonText::ReadFile(file, text); !problem.empty()) {
        throw GoalListFileError("cannot open goals file \"" + file.string() + "\": it " + problem);
    }
    return Parse(text, file.string());
}

GoalList GoalListFile::Parse(std::string_view json, std::string_view source) {
    const std::string file(source);
    Json root;
    try {
        // A syntax error is rethrown as GoalListFileError, so callers handle one type and the
        // message names the source.
        root = JsonText::Parse(json);
    } catch (const JsonTextError& error) {
        throw GoalListFileError(file + ": " + error.what());
    }
    if (!root.is_object()) {
        throw GoalListFileError(file + ": must be a JSON object with \"goals\"");
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "goals") {
            throw GoalListFileError(file + ": unknown top-level field \"" + JsonText::Cut(key) +
                                    "\"");
        }
    }
    // The contains test must come first: operator[] on this non-const object would insert a
    // missing key as null.
    if (!root.contains("goals") || !root["goals"].is_array()) {
        throw GoalListFileError(file + ": \"goals\" must be an array");
    }
    const Json& goals = root["goals"];
    if (goals.empty()) {
        throw GoalListFileError(file + ": \"goals\" must hold at least one goal");
    }

    GoalList list;
    // The index counts from 0 and the level from 1, so the first entry is labelled "goals[0]
    // (level 1)".
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const std::string where =
            file + ": goals[" + std::to_string(i) + "] (level " + std::to_string(i + 1) + ")";
        list.LevelGoals.push_back(ReadGoal(goals[i], where));
    }
    return list;
}

}  // namespace aero
