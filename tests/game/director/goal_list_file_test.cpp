/*
 * Feeds goal lists to the loader as text and as files, and checks the levels it builds or the
 * error it throws. Parse takes the JSON together with a name that serves only as a label in
 * messages, so most tests need no file on disk; Load takes a real path. Both report failure by
 * throwing GoalListFileError, whose text is matched by substring. The last test holds the shipped
 * data to a difficulty curve, so editing that data can fail it with no code change.
 */
#include "game/director/goal_list_file.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "scenes/config/game_data.h"

namespace aero {
namespace {

using ::testing::HasSubstr;

// The two entries list their fields in opposite order, so a field must be found by its name and
// not by its position.
TEST(GoalListFile, ReadsGoalsInLevelOrder) {
    const GoalList list = GoalListFile::Parse(
        R"({"goals": [{"numberOfEnemiesToKill": 10, "expectedTime": 120},
                      {"expectedTime": 90.5, "numberOfEnemiesToKill": 3}]})",
        "goals.json");
    // This has to be an ASSERT: with fewer than two goals the indexing below would read past the
    // end of the vector.
    ASSERT_EQ(list.LevelGoals.size(), 2u);
    EXPECT_EQ(list.LevelGoals[0].numberOfEnemiesToKill, 10);
    EXPECT_EQ(list.LevelGoals[0].expectedTime, 120.f);
    EXPECT_NEAR(list.LevelGoals[0].finalScore(), 1000.f / 120.f, 1e-6);
    EXPECT_EQ(list.LevelGoals[1].numberOfEnemiesToKill, 3);
    // Exact comparison works because 90.5 has an exact float representation.
    EXPECT_EQ(list.LevelGoals[1].expectedTime, 90.5f);
    // Levels count from 1 while the vector counts from 0, so level 2 is index 1. Level 3 is one
    // past the end and level 0 one before the start; both give null. The result points into the
    // list itself, so it is usable only while that list lives.
    EXPECT_EQ(list.ForLevel(2), &list.LevelGoals[1]);
    EXPECT_EQ(list.ForLevel(3), nullptr);
    EXPECT_EQ(list.ForLevel(0), nullptr);
}

TEST(GoalListFile, ErrorsNameTheFileTheEntryAndTheField) {
    struct Case {
        std::string json;
        const char* message;
    };
    // Positions count from 1. The unfinished first text has 11 characters, so its error is at
    // column 12, just past the end; 1e400 starts at column 18 of its second line. The NUL case
    // passes a length because a string built from the bare literal would stop after 13 characters
    // and look like an empty goal list. In the bracket case, column 65 is the first bracket beyond
    // the 64 permitted levels. 18446744073709551615 must be quoted unchanged, not wrapped to a
    // small or negative int.
    const Case cases[] = {
        {"{\"goals\": [", "goals.json: line 1, column 12: not valid JSON"},
        {"[]", "goals.json: must be a JSON object with \"goals\""},
        {"{}", "goals.json: \"goals\" must be an array"},
        {R"({"goals": {}})", "goals.json: \"goals\" must be an array"},
        {R"({"goals": []})", "goals.json: \"goals\" must hold at least one goal"},
        {R"({"goals": [], "levels": []})", "goals.json: unknown top-level field \"levels\""},
        {R"({"goals": [{"numberOfEnemiesToKill": 1, "expectedTime": 1}, 5]})",
         "goals.json: goals[1] (level 2): must be a JSON object"},
        {R"({"goals": [{"expectedTime": 60}]})",
         "goals.json: goals[0] (level 1): \"numberOfEnemiesToKill\" is missing"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5}]})",
         "goals[0] (level 1): \"expectedTime\" is missing"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": 60, "expectedTme": 1}]})",
         "goals[0] (level 1): \"expectedTme\" is not a field of a goal"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5.5, "expectedTime": 60}]})",
         "\"numberOfEnemiesToKill\" must be a whole number, got 5.5"},
        {R"({"goals": [{"numberOfEnemiesToKill": "5", "expectedTime": 60}]})",
         "\"numberOfEnemiesToKill\" must be a whole number, got \"5\""},
        {R"({"goals": [{"numberOfEnemiesToKill": 0, "expectedTime": 60}]})",
         "\"numberOfEnemiesToKill\" must be from 1 to 100000, got 0"},
        {R"({"goals": [{"numberOfEnemiesToKill": -3, "expectedTime": 60}]})",
         "\"numberOfEnemiesToKill\" must be from 1 to 100000, got -3"},
        {R"({"goals": [{"numberOfEnemiesToKill": 100001, "expectedTime": 60}]})",
         "must be from 1 to 100000, got 100001"},
        {R"({"goals": [{"numberOfEnemiesToKill": 18446744073709551615, "expectedTime": 60}]})",
         "must be from 1 to 100000, got 18446744073709551615"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": 0}]})",
         "\"expectedTime\" must be from 1 to 86400 seconds, got 0"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": -60}]})",
         "\"expectedTime\" must be from 1 to 86400 seconds, got -60"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": 1e300}]})",
         "\"expectedTime\" must be from 1 to 86400 seconds, got 1e+300"},
        // Finite as a double, 0 as the float the game keeps.
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": 1e-300}]})",
         "\"expectedTime\" must be from 1 to 86400 seconds, got 1e-300"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": 86401}]})",
         "\"expectedTime\" must be from 1 to 86400 seconds, got 86401"},
        {"{\"goals\": [{\"numberOfEnemiesToKill\": 5,\n \"expectedTime\": 1e400}]}",
         "goals.json: line 2, column 18: the number 1e400 is out of range"},
        {std::string("{\"goals\": []}\0{\"goals\": [{}]}", 30),
         "goals.json: line 1, column 14: holds a NUL byte"},
        {std::string(60000, '[') + std::string(60000, ']'),
         "goals.json: line 1, column 65: nested deeper than 64 levels"},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": "1:00"}]})",
         "\"expectedTime\" must be a number of seconds, got \"1:00\""},
        {R"({"goals": [{"numberOfEnemiesToKill": 5, "expectedTime": null}]})",
         "\"expectedTime\" must be a number of seconds, got null"},
    };
    for (const Case& c : cases) {
        // Cutting the label to 80 characters keeps the case with 120000 brackets from flooding the
        // output of a failure.
        SCOPED_TRACE(c.json.substr(0, 80));
        try {
            GoalListFile::Parse(c.json, "goals.json");
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test at the first text that was wrongly accepted.
            ADD_FAILURE() << "no error";
        } catch (const GoalListFileError& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.message));
        }
    }
}

TEST(GoalListFile, ValuesQuotedInMessagesAreCutShort) {
    // The quotes are part of the value, so the expected count is 100002 characters and the 40
    // characters shown are one quote and 39 x's.
    const std::string longText = "\"" + std::string(100000, 'x') + "\"";
    std::string longArray = "[1";
    // Gives "[1", 20000 times ",1" and "]": 40003 characters, with no spaces that could make the
    // quoted form differ from the input.
    for (int i = 0; i < 20000; ++i) {
        longArray += ",1";
    }
    longArray += "]";
    for (const std::string& value : {longText, longArray}) {
        try {
            GoalListFile::Parse(
                R"({"goals": [{"numberOfEnemiesToKill": )" + value + R"(, "expectedTime": 60}]})",
                "goals.json");
            ADD_FAILURE() << "no error";
        } catch (const GoalListFileError& error) {
            const std::string message = error.what();
            EXPECT_THAT(message, HasSubstr("must be a whole number, got " + value.substr(0, 40) +
                                           "… (" + std::to_string(value.size()) + " characters)"));
            // The limit is in bytes, and the ellipsis alone takes three in UTF-8. On a failure
            // only the first 300 bytes are printed, as the message may then hold the whole value.
            EXPECT_LT(message.size(), 200u) << message.substr(0, 300);
        }
    }
}

TEST(GoalListFile, AMissingFileIsNamed) {
    const auto missing = std::filesystem::temp_directory_path() / "aero-no-such-goals.json";
    try {
        GoalListFile::Load(missing);
        FAIL() << "no error";
    } catch (const GoalListFileError& error) {
        EXPECT_THAT(error.what(), HasSubstr("cannot open goals file \"" + missing.string() + "\""));
    }
}

// The shipped levels: each asks for more kills, more time and no lower a kill rate than the one
// before, within runs of a few minutes (the waves grow at 1, 3, 7 and 15 minutes).
TEST(GoalListFile, TheShippedGoalsRampUpOverAtLeastTenLevels) {
    const GoalList list = GoalListFile::Load(GameDataFile("goals.json"));
    // Stops here on a short list, since front() and back() on an empty vector are undefined.
    ASSERT_GE(list.LevelGoals.size(), 10u);
    EXPECT_LE(list.LevelGoals.front().expectedTime, 90.f) << "a first goal for a new player";
    EXPECT_LE(list.LevelGoals.back().expectedTime, 10 * 60.f) << "runs of a few minutes";
    // Starts at the second goal because each one is compared with its predecessor; index i is
    // level i + 1.
    for (std::size_t i = 1; i < list.LevelGoals.size(); ++i) {
        const Goal& previous = list.LevelGoals[i - 1];
        const Goal& goal = list.LevelGoals[i];
        SCOPED_TRACE(::testing::Message() << "level " << i + 1);
        EXPECT_GT(goal.numberOfEnemiesToKill, previous.numberOfEnemiesToKill);
        EXPECT_GT(goal.expectedTime, previous.expectedTime);
        // An equal rate passes: 5 kills in 60 s followed by 10 in 120 s asks for more of both at
        // the same pace.
        EXPECT_GE(goal.finalScore(), previous.finalScore());
    }
}

}  // namespace
}  // namespace aero
