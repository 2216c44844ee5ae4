#pragma once

#include <filesystem>
#include <stdexcept>
#include <string_view>

#include "game/director/goal_list.h"

namespace aero {

/// A goals file that cannot be read, is not valid JSON, or holds a bad entry. The message names
/// the file and, for an entry, its index, its level and the offending field.
class GoalListFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads the authored level goals (data/goals.json), level 1 first:
///
///     {"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": 60}, …]}
///
/// Both fields are required and no other is accepted (a misspelt field is an error, not a silent
/// zero). The kill target is a whole number from 1 to 100 000; the expected time, as the float the
/// game keeps, is from 1 to 86 400 seconds. At least one goal is required. The text may
/// nest at most JsonText::kMaxDepth deep and may hold no NUL byte; values quoted in messages are
/// cut short.
class GoalListFile {
  public:
    static GoalList Load(const std::filesystem::path& file);
    /// `source` names the text in messages.
    static GoalList Parse(std::string_view json, std::string_view source);
};

}  // namespace aero
