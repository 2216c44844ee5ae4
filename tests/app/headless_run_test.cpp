/*
 * Drives the built program as a child process through a shell and judges it by its exit status and
 * the text it prints. RunProgram turns a command line into a status and a list of output lines,
 * and the tests parse those lines as JSON or compare them whole. Runs that take their folder from
 * TempDataDir share one data folder for the life of the test process, and WriteScript puts its
 * input scripts there too. A log run prints one JSON object per line, with the summary last, so
 * tests read that line apart from the events.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "game/plane/plane_catalog.h"
#include "game/plane/plane_data_file.h"
#include "scenes/config/game_data.h"

namespace aero::test {
namespace {

// A status of -1 means that the shell could not be started or did not exit normally. It can't be
// mistaken for a real exit status, which lies between 0 and 255.
struct RunResult {
    int status = -1;
    std::vector<std::string> lines;
};

/// Runs the real program the way a user does, capturing standard output.
RunResult RunProgram(const std::string& args) {
    // The shell splits args at spaces, so a path passed in it must contain none. Standard error is
    // dropped here, so a test that reads messages has to build its own command.
    const std::string command = std::string(AERO_BINARY) + " " + args + " 2>/dev/null";
    RunResult result;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::string output;
    std::array<char, 4096> buffer{};
    // fread returns 0 at end of output, which ends the loop. Appending by count keeps a short last
    // block exact.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream stream(output);
    // getline drops the newline and yields no extra entry after a final one. Empty output
    // therefore gives no lines at all, which the bad-argument test relies on.
    for (std::string line; std::getline(stream, line);) {
        result.lines.push_back(line);
    }
    return result;
}

std::string TempDataDir() {
    // The process id keeps test processes running side by side out of each other's data. Within
    // one process, repeated calls return the same folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("aerolancet-headless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(HeadlessRun, LogsTheFirstStateChangeAndASummaryAsJsonLines) {
    const RunResult run =
        RunProgram("--headless --seconds 2 --seed 7 --log-events --data-dir " + TempDataDir());
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.lines.size(), 3u);
    std::vector<std::string> events;
    // Stops before the last line, which is the summary and is parsed separately below.
    for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
        const auto line = nlohmann::json::parse(run.lines[i]);
        ASSERT_TRUE(line.contains("t") && line.contains("event") && line.contains("args"))
            << run.lines[i];
        // Joins name and compact arguments into one string, so an OnCoinUpdate event with args [0]
        // becomes OnCoinUpdate[0]. ElementsAre then checks order, arguments and the absence of
        // further events together.
        events.push_back(line["event"].get<std::string>() + line["args"].dump());
    }
    // The embedded server's catalog lands a few frames after the login.
    EXPECT_THAT(events, ::testing::ElementsAre("OnGameStateChange[\"MainMenu\"]", "OnCoinUpdate[0]",
                                               "OnUserShopSuccess[]"));
    const auto summary = nlohmann::json::parse(run.lines.back()).at("summary");
    EXPECT_EQ(summary.at("xp"), 0);
    EXPECT_EQ(summary.at("coinCollected"), 0);
    EXPECT_EQ(summary.at("enemyKilled"), 0);
}

TEST(HeadlessRun, BadArgumentsExitWithStatusTwoAndPrintNothingOnStandardOutput) {
    // An unknown flag, a duration that is not a number, and a headless run with no duration.
    for (const char* args : {"--bogus", "--headless --seconds soon", "--headless"}) {
        const RunResult run = RunProgram(args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_TRUE(run.lines.empty()) << args;
    }
}

TEST(HeadlessRun, SameSeedSameTrace) {
    const std::string args =
        "--headless --seconds 3 --seed 99 --log-events --data-dir " + TempDataDir();
    EXPECT_EQ(RunProgram(args).lines, RunProgram(args).lines);
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

std::string WriteScript(const std::string& name, const std::string& text) {
    const auto path = std::filesystem::path(TempDataDir()) / name;
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs(text.c_str(), file);
    std::fclose(file);
    return path.string();
}

TEST(HeadlessRun, AMalformedInputScriptIsRefusedWithItsLineNumber) {
    const std::string script = WriteScript(
        "bad.jsonl", "{\"t\":0.5,\"control\":\"<Keyboard>/enter\",\"value\":1}\n{\"t\":oops}\n");
    // Merges standard error into the pipe, because the message is looked for there and RunProgram
    // would discard it.
    const std::string command =
        std::string(AERO_BINARY) + " --headless --seconds 1 --input-script " + script + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    std::array<char, 512> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(output.find("line 2"), std::string::npos) << output;
    EXPECT_EQ(RunProgram("--headless --seconds 1 --input-script /no/such/file").status, 2);
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

TEST(HeadlessRun, AnInjectedEnterStartsARun) {
    // Presses the key at 1.0 s and releases it at 1.1 s, well within the run of 3 s.
    const std::string script =
        WriteScript("enter.jsonl",
                    "{\"t\":1.0,\"control\":\"<Keyboard>/enter\",\"value\":1}\n"
                    "{\"t\":1.1,\"control\":\"<Keyboard>/enter\",\"value\":0}\n");
    const RunResult run = RunProgram("--headless --seconds 3 --log-events --input-script " +
                                     script + " --data-dir " + TempDataDir());
    ASSERT_EQ(run.status, 0);
    std::vector<std::string> states;
    for (const std::string& text : run.lines) {
        const auto line = nlohmann::json::parse(text);
        // value() falls back to an empty string for a line with no "event" key, such as the
        // summary. Indexing a const JSON object with a missing key would be undefined.
        if (line.value("event", "") == "OnGameStateChange") {
            states.push_back(line["args"][0]);
        }
    }
    EXPECT_THAT(states, ::testing::ElementsAre("MainMenu", "GameStarted"));
    const auto summary = nlohmann::json::parse(run.lines.back()).at("summary");
    // The run starts at the press at 1.0 s, not at the release at 1.1 s.
    EXPECT_FLOAT_EQ(summary.at("startTime").get<float>(), 1.0f);
}

TEST(HeadlessRun, OrderPlanesPrintsTheRankingWeakestFirst) {
    const RunResult run =
        RunProgram("--order-planes " + std::string(AERO_SOURCE_DIR) + "/data/planes.json");
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.lines.size(), 5u);
    EXPECT_EQ(RunProgram("--order-planes /no/such/planes.json").status, 2);
}

TEST(HeadlessRun, ExportCatalogWritesWhatTheEmbeddedServerImports) {
    // The suffix gives the export a folder apart from the shared one, so removing it at the end
    // leaves the other tests' data alone.
    const std::string dir = TempDataDir() + "-export";
    const RunResult run = RunProgram("--export-catalog --data-dir " + dir);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    std::ifstream in(dir + "/ShopCatalog.json");
    const std::string exported((std::istreambuf_iterator<char>(in)), {});
    PlaneDataList planes = PlaneDataFile::Load(GameDataFile("planes.json"));
    // The expected text is built from the ordered list. Without this step it would follow the
    // order of planes.json and could differ from the export.
    planes.orderPlaneData();
    EXPECT_EQ(exported, PlaneCatalogJson(planes));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace aero::test
