#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"

namespace aero {
namespace {

/// Runs the program headless, its standard output to `out`; returns its exit status.
int RunHeadlessTo(const std::string& args, const fs::path& out) {
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(AERO_BINARY) +
                                " --headless " + args + " >" + out.string() + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// An empty folder of this test process's own for one test's files: two runs of the suite on one
/// build (a loop beside the whole suite, say) must never record into one file or play against
/// one data folder, and each run starts as a fresh install.
fs::path OwnDir(const std::string& name) {
    const fs::path dir = ArtifactDir() / (name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

/// The clocks of a recording's frame lines.
std::vector<double> FrameClocks(const std::vector<std::string>& recording) {
    std::vector<double> clocks;
    for (const std::string& line : recording) {
        if (line.starts_with("{\"frame\":")) {
            clocks.push_back(std::stod(line.substr(9)));
        }
    }
    return clocks;
}

/// A few clicks and presses of a player, beside the bot: a click on the FIRE button of the
/// on-screen controls (1280 x 720: its centre), and the keyboard's missile button.
void WritePlayerScript(const fs::path& path) {
    std::ofstream script(path);
    script << R"({"t":3.0,"pointer":"down","position":[1120,147]})" << '\n'
           << R"({"t":3.1,"pointer":"up","position":[1120,147]})" << '\n'
           << R"({"t":4.0,"control":"<Mouse>/rightButton","value":1})" << '\n'
           << R"({"t":4.1,"control":"<Mouse>/rightButton","value":0})" << '\n';
}

TEST(InputRecording, AHeadlessRunRecordedAndReplayedRepeatsItsEventLogExactly) {
    const fs::path dir = OwnDir("headless_recording");
    const fs::path recording = dir / "headless_recording.jsonl";
    const fs::path original = dir / "headless_recording_original.log";
    const fs::path replay = dir / "headless_recording_replay.log";
    const std::string data = " --data-dir " + (dir / "headless_recording_data").string();
    ASSERT_EQ(RunHeadlessTo("--autoplay --seconds 90 --seed 11 --log-events --record-input " +
                                recording.string() + data,
                            original),
              0);
    ASSERT_EQ(RunHeadlessTo(
                  "--seconds 1 --seed 11 --log-events --input-script " + recording.string() + data,
                  replay),
              0);
    const std::vector<std::string> events = ReadLines(original);
    ASSERT_GT(events.size(), 8u) << "a run with kills and hits, so the comparison means something";
    EXPECT_EQ(ReadLines(replay), events);
    EXPECT_EQ(FrameClocks(ReadLines(recording)).size(), 90u * 60u)
        << "every frame from the one the game scene loaded at";
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

TEST(InputRecording, AWindowRunOnItsRealClockReplaysHeadlessToTheSameEventLog) {
    ASSERT_TRUE(HaveXvfbRun()) << "xvfb-run is missing: install xvfb and xauth";
    const fs::path dir = OwnDir("window_recording");
    const fs::path script = dir / "window_recording_player.jsonl";
    const fs::path recording = dir / "window_recording.jsonl";
    const fs::path original = dir / "window_recording_original.log";
    const fs::path replay = dir / "window_recording_replay.log";
    const fs::path rerecording = dir / "window_recording_replayed.jsonl";
    const std::string data = " --data-dir " + (dir / "window_recording_data").string();
    WritePlayerScript(script);
    ASSERT_EQ(RunUnderXvfb("--autoplay --seconds 20 --seed 4 --log-events --input-script " +
                               script.string() + " --record-input " + recording.string() + data,
                           original.string()),
              0);
    ASSERT_EQ(
        RunHeadlessTo("--seconds 1 --seed 4 --log-events --input-script " + recording.string() +
                          " --record-input " + rerecording.string() + data,
                      replay),
        0);

    const std::vector<std::string> lines = ReadLines(recording);
    const std::vector<double> frames = FrameClocks(lines);
    ASSERT_GT(frames.size(), 20u);
    int offGrid = 0;
    for (const double clock : frames) {
        offGrid += std::fabs(clock * 60.0 - std::round(clock * 60.0)) > 1e-6 ? 1 : 0;
    }
    EXPECT_GT(offGrid, 0) << "the window's frames ran on its real clock, not on a 60 fps grid";
    int pointers = 0;
    for (const std::string& line : lines) {
        pointers += line.find("\"pointer\":\"down\"") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(pointers, 1) << "the click on FIRE is in the recording";

    const std::vector<std::string> events = ReadLines(original);
    ASSERT_GT(events.size(), 3u);
    EXPECT_EQ(events.back().rfind("{\"summary\":", 0), 0u) << events.back();
    EXPECT_EQ(ReadLines(replay), events);
    EXPECT_EQ(ReadLines(rerecording), lines)
        << "the replay ran the same frames, with the same input, pointers and window size";
    if (!HasFailure()) {
        fs::remove_all(dir);
    }
}

}  // namespace
}  // namespace aero
