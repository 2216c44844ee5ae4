// GCC 12 at -O2 with the sanitizers reports std::function members inside <regex>'s automaton as
// maybe uninitialized; they are not, and the warning is about the library, not this file.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "program_runner.h"

namespace aero {
namespace {

int CountMatching(const std::vector<std::string>& lines, const std::string& pattern) {
    const std::regex re(pattern);
    int count = 0;
    for (const std::string& line : lines) {
        count += std::regex_match(line, re) ? 1 : 0;
    }
    return count;
}

struct ShotCase {
    std::string name;
    int width;
    int height;
    int frames;
    bool autoplay;
    /// Whole-line patterns of the text dump and how many lines each must match at least.
    std::map<std::string, int> present;
    /// Whole-line patterns no dumped line may match.
    std::vector<std::string> absent;
    /// Bounds on the share of warm pixels (clearly more red than blue): the splash's sunset
    /// backdrop is warm all over, the sea under a run is not.
    double minWarm = 0.0;
    double maxWarm = 1.0;
    /// More arguments for the launch.
    std::string args{};
};

void PrintTo(const ShotCase& c, std::ostream* os) {
    *os << c.name;
}

class ScreenshotTest : public ::testing::TestWithParam<ShotCase> {};

// One launch per case: a frame of the splash, of the start menu, and of a run the bot flies.
TEST_P(ScreenshotTest, ShowsTheExpectedScreen) {
    ASSERT_TRUE(HaveXvfbRun()) << "xvfb-run is missing: install xvfb and xauth "
                                  "(tools/install-deps.sh) to run the window build headlessly";
    const ShotCase& c = GetParam();
    const fs::path png = ArtifactDir() / (c.name + ".png");
    const fs::path dump = ArtifactDir() / (c.name + ".txt");
    fs::remove(png);
    fs::remove(dump);
    const fs::path data = ArtifactDir() / (c.name + "_data");
    fs::remove_all(data);
    ASSERT_EQ(
        RunUnderXvfb("--screenshot " + png.string() + " --text-dump " + dump.string() +
                     " --frames " + std::to_string(c.frames) + " --width " +
                     std::to_string(c.width) + " --height " + std::to_string(c.height) +
                     " --data-dir " + data.string() + (c.autoplay ? " --autoplay" : "") + c.args),
        0);

    int width = 0;
    int height = 0;
    int channels = 0;
    unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    std::set<unsigned> colors;
    int warm = 0;
    for (int i = 0; i < width * height; ++i) {
        const unsigned char* p = pixels + 3 * i;
        colors.insert(p[0] << 16 | p[1] << 8 | p[2]);
        warm += p[0] > p[2] + 16 ? 1 : 0;
    }
    stbi_image_free(pixels);
    // Flat-shaded sea, models and interface give many shades; a blank clear gives one.
    EXPECT_GE(colors.size(), 8u);
    const double warmShare = static_cast<double>(warm) / (width * height);
    EXPECT_GE(warmShare, c.minWarm);
    EXPECT_LE(warmShare, c.maxWarm);

    ASSERT_TRUE(fs::exists(dump));
    const std::vector<std::string> texts = ReadLines(dump);
    std::string all;
    for (const std::string& text : texts) {
        all += "\n  " + text;
    }
    for (const auto& [pattern, least] : c.present) {
        EXPECT_GE(CountMatching(texts, pattern), least) << pattern << " in:" << all;
    }
    for (const std::string& pattern : c.absent) {
        EXPECT_EQ(CountMatching(texts, pattern), 0) << pattern << " in:" << all;
    }
}

const std::string kClock = R"(\d\d:\d\d:\d\d)";

ShotCase Splash() {
    ShotCase c{"splash_640x480_f30", 640, 480, 30, false, {{"AEROLANCET", 1}}, {"START", kClock}};
    c.minWarm = 0.6;
    return c;
}

ShotCase Menu() {
    return {"menu_1280x720_f200", 1280, 720, 200, false, {{"START", 1}, {"SETTINGS", 1}}, {kClock}};
}

ShotCase Run() {
    // The clock shows a running time; the coin and health counters are bare numbers.
    ShotCase c{"run_1280x720_f420",
               1280,
               720,
               420,
               true,
               {{R"(00:00:(0[1-9]|[1-5]\d))", 1}, {R"(\d+)", 2}},
               {"START"}};
    c.maxWarm = 0.3;
    return c;
}

ShotCase PlanetViewer() {
    // The planet viewer shows its settings and keys, nothing of the game.
    ShotCase c{"planet_1280x720_f120",
               1280,
               720,
               120,
               false,
               {{"Resolution 64 +Faces All .*", 1}, {".*N +new continents.*", 1}},
               {"START"}};
    c.maxWarm = 0.3;
    c.args = " --scene planet";
    return c;
}

// Frame 30 is mid-way through the splash's growing picture, before the game scene loads; by
// frame 200 the splash is over and nobody has pressed start; at frame 420 the bot pilot, which
// outlives the switch from the splash, has been flying a run for seconds.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenshotTest,
                         ::testing::Values(Splash(), Menu(), Run(), PlanetViewer()),
                         [](const ::testing::TestParamInfo<ShotCase>& shot) {
                             return shot.param.name;
                         });

TEST(ScreenshotErrors, UnwritablePathFails) {
    ASSERT_TRUE(HaveXvfbRun()) << "xvfb-run is missing: install xvfb and xauth";
    const fs::path data = ArtifactDir() / "unwritable_path_data";
    fs::remove_all(data);
    EXPECT_EQ(RunUnderXvfb("--screenshot /nonexistent-dir/shot.png --frames 1 --data-dir " +
                           data.string()),
              1);
}

TEST(ExitWhenReady, ExitsOnceTheStartMenuTakesInputAndSaysWhen) {
    ASSERT_TRUE(HaveXvfbRun()) << "xvfb-run is missing: install xvfb and xauth";
    const fs::path out = ArtifactDir() / "exit_when_ready.txt";
    const fs::path data = ArtifactDir() / "exit_when_ready_data";
    fs::remove_all(data);
    ASSERT_EQ(RunUnderXvfb("--exit-when-ready --data-dir " + data.string(), out.string()), 0);
    const std::vector<std::string> lines = ReadLines(out);
    ASSERT_EQ(lines.size(), 2u);
    std::smatch first;
    std::smatch ready;
    ASSERT_TRUE(
        std::regex_match(lines[0], first, std::regex(R"(first frame after (\d+\.\d{3}) s)")))
        << lines[0];
    ASSERT_TRUE(std::regex_match(lines[1], ready, std::regex(R"(ready after (\d+\.\d{3}) s)")))
        << lines[1];
    // The splash comes first: its picture grows for over half a second before the game loads.
    EXPECT_GT(std::stod(ready[1]) - std::stod(first[1]), 0.5) << lines[0] << ", " << lines[1];
}

}  // namespace
}  // namespace aero
