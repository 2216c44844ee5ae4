/*
 * Runs the built game as a child process on bad paths and damaged data files, and checks that it
 * exits with status 2 and names the culprit in its output. The fixture makes a fresh scratch
 * folder for each test. DataWith fills part of it with copies of the shipped data, one of them
 * edited, and returns an environment prefix that RunAerolancet puts before the command, so the
 * child reads those copies. Each table entry is then checked for its exit status and for every
 * text it lists.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace aero::test {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Outcome {
    int status = -1;
    std::string output;  // standard output and error together
};

// The prefix opens the shell line, so "NAME=value " sets a variable for this one child and leaves
// the test's own environment alone. It must end in a space, because nothing is put between it and
// the program's path. The shell splits args at spaces, which lets one string carry several flags.
Outcome RunAerolancet(const std::string& prefix, const std::string& args) {
    const std::string command = prefix + std::string(AERO_BINARY) + " " + args + " 2>&1";
    Outcome outcome;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return outcome;
    }
    std::array<char, 4096> buffer{};
    // fread gives 0 at the end of the stream, which ends the loop. Appending exactly n bytes keeps
    // any NUL in the output and leaves out stale bytes of the buffer.
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
        outcome.output.append(buffer.data(), n);
    }
    const int status = pclose(pipe);
    // pclose returns a wait status, not the exit code, so the code has to be extracted. A child
    // that did not exit normally reports -1, which cannot be mistaken for the expected 2.
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes the first match only. The function returns void because ASSERT_NE needs that; when the
// text is absent it leaves this function with the string unchanged, and the caller goes on in a
// test already marked as failed.
void Replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders. Clearing the folder first removes what an earlier process with the same id may
        // have left.
        root_ = fs::temp_directory_path() / ("aero-bad-input-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        fs::create_directories(root_ / "settings");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a child starts. Being a plain file, it also makes any path below it impossible to
        // create.
        std::ofstream(root_ / "a-file") << "not a folder";
    }
    void TearDown() override { fs::remove_all(root_); }

    /// A copy of the shipped data folder with one text replaced in one file.
    std::string DataWith(const std::string& file, const std::string& from, const std::string& to) {
        // All three files are written again on each call, so the edit of one case is gone before
        // the next case runs.
        for (const char* name : {"planes.json", "goals.json", "ads.json"}) {
            std::string text = ReadText(fs::path(AERO_SOURCE_DIR) / "data" / name);
            if (file == name) {
                Replace(text, from, to);
            }
            std::ofstream(root_ / "data" / name, std::ios::binary) << text;
        }
        return "AEROLANCET_DATA_DIR=" + (root_ / "data").string() + " ";
    }

    std::string Headless() const {
        return "--headless --seconds 1 --data-dir " + (root_ / "settings").string();
    }

    fs::path root_;
};

TEST_F(BadInputTest, BadPathsStopTheProgramWithStatusTwoAndAMessageNamingThem) {
    struct Case {
        std::string args;
        std::vector<std::string> mentions;
    };
    const std::vector<Case> cases = {
        {Headless() + " --input-script " + root_.string(),
         {"input script '" + root_.string() + "': it is a folder, not a file"}},
        {"--headless --seconds 1 --data-dir " + (root_ / "a-file").string(),
         {"--data-dir", (root_ / "a-file").string()}},
        {"--headless --seconds 1 --data-dir " + (root_ / "a-file" / "below").string(),
         {"--data-dir: cannot make the folder", (root_ / "a-file" / "below").string()}},
        {"--order-planes " + (root_ / "no-such.json").string(),
         {"cannot open planes file", (root_ / "no-such.json").string()}},
        {"--order-planes " + root_.string(),
         {"cannot open planes file \"" + root_.string() + "\": it is a folder, not a file"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Outcome outcome = RunAerolancet("", c.args);
        EXPECT_EQ(outcome.status, 2) << outcome.output;
        for (const std::string& part : c.mentions) {
            EXPECT_THAT(outcome.output, HasSubstr(part));
        }
    }
}

TEST_F(BadInputTest, BadDataFilesStopTheGameWithStatusTwoNamingTheRecordAndField) {
    struct Case {
        const char* file;
        std::string from, to;
        std::vector<std::string> mentions;
    };
    // Each "from" text must occur exactly so in the shipped file, or Replace fails the test. The
    // values sit just past a limit or far beyond it: 0.5 is below the minimum of 1, and 1e400
    // exceeds the largest double, about 1.8e308. The NUL is appended as a char because a string
    // literal converted to std::string would stop at it.
    const std::vector<Case> cases = {
        {"planes.json",
         "\"numberOfBulletFired\": 2,",
         "\"numberOfBulletFired\": 2147483647,",
         {"planes.json: planes[0] (\"kestrel\")", "\"numberOfBulletFired\" must be from 1 to 32"}},
        {"planes.json",
         "\"plane_kestrel\"",
         "\"plane_kestral\"",
         {"planes[0] (\"kestrel\")", "\"model\" names no known model", "plane_swift_wren"}},
        {"planes.json",
         "\"maxForwardSpeed\": 220,",
         "\"maxForwardSpeed\": 1e400,",
         {"planes.json: line ", "the number 1e400 is out of range"}},
        {"goals.json",
         "\"expectedTime\": 60}",
         std::string("\"expectedTime\": 60}") + '\0',
         {"goals.json: line 3", "holds a NUL byte"}},
        {"ads.json",
         "\"watchSeconds\": 15",
         "\"watchSeconds\": 0.5",
         {"ads.json: adUnits[\"sandbox-rewarded-coins\"].watchSeconds must be a number from 1 "
          "to 300; it is 0.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        const Outcome outcome = RunAerolancet(DataWith(c.file, c.from, c.to), Headless());
        EXPECT_EQ(outcome.status, 2) << outcome.output;
        for (const std::string& part : c.mentions) {
            EXPECT_THAT(outcome.output, HasSubstr(part));
        }
    }
}

}  // namespace
}  // namespace aero::test
