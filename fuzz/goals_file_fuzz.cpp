/*
 * Feeds arbitrary bytes to the goal list parser and allows two outcomes: a list whose goals keep
 * the ranges checked below, or a GoalListFileError with a short message.
 */
#include <cmath>

#include "fuzz_support.h"
#include "game/director/goal_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using aero::fuzz::Require;
    try {
        const aero::GoalList goals =
            aero::GoalListFile::Parse(aero::fuzz::Text(data, size), "goals.json");
        Require(!goals.LevelGoals.empty(), "an accepted file holds a goal");
        for (const aero::Goal& goal : goals.LevelGoals) {
            Require(goal.numberOfEnemiesToKill >= 1 && goal.numberOfEnemiesToKill <= 100000,
                    "a kill target is within its range");
            Require(goal.expectedTime >= 1.f && goal.expectedTime <= 86400.f,
                    "an expected time is within its range");
            Require(std::isfinite(goal.finalScore()), "a goal's score is finite");
        }
    } catch (const aero::GoalListFileError& error) {
        // An exception of another type is not caught here, so it escapes and libFuzzer reports it
        // as a crash.
        aero::fuzz::RequireShortMessage(error.what());
    }
    return 0;
}
