#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace aero {
namespace {

namespace fs = std::filesystem;

bool HaveXvfbRun() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs the real binary on a virtual X display; returns its exit status.
int RunUnderXvfb(const std::string& args) {
    // Tests run in parallel: each searches for a free display from its own number, so that two
    // servers never race for the same one.
    const std::string firstDisplay = std::to_string(100 + ::getpid() % 800);
    // Mesa and SDL keep allocations until exit that LeakSanitizer would report in the sanitizer
    // build; they are not the game's.
    const std::string command = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + firstDisplay +
                                " -s \"-screen 0 1280x720x24\" " + std::string(AERO_BINARY) + " " +
                                args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

fs::path ArtifactDir() {
    const fs::path dir = fs::path(AERO_BINARY).parent_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

TEST(ScreenshotTest, WritesARenderedFrameOfTheRequestedSize) {
    ASSERT_TRUE(HaveXvfbRun()) << "xvfb-run is missing: install xvfb and xauth "
                                  "(tools/install-deps.sh) to run the window build headlessly";
    struct Case {
        int width;
        int height;
        int frames;
    };
    // Frame 30 is mid camera blend, frame 150 the top-down follow view.
    for (const Case c : {Case{1280, 720, 30}, Case{640, 480, 150}}) {
        const std::string name = "game_" + std::to_string(c.width) + "x" +
                                 std::to_string(c.height) + "_f" + std::to_string(c.frames);
        SCOPED_TRACE(name);
        const fs::path png = ArtifactDir() / (name + ".png");
        fs::remove(png);
        ASSERT_EQ(RunUnderXvfb("--screenshot " + png.string() + " --frames " +
                               std::to_string(c.frames) + " --width " + std::to_string(c.width) +
                               " --height " + std::to_string(c.height) + " --autoplay"),
                  0);
        ASSERT_TRUE(fs::exists(png));
        int width = 0;
        int height = 0;
        int channels = 0;
        unsigned char* pixels = stbi_load(png.c_str(), &width, &height, &channels, 3);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        std::set<unsigned> colors;
        for (int i = 0; i < width * height; ++i) {
            const unsigned char* p = pixels + 3 * i;
            colors.insert(p[0] << 16 | p[1] << 8 | p[2]);
        }
        stbi_image_free(pixels);
        // Flat-shaded sea and models give many shades; a blank clear gives one.
        EXPECT_GE(colors.size(), 8u);
    }
}

TEST(ScreenshotTest, UnwritablePathFails) {
    ASSERT_TRUE(HaveXvfbRun()) << "xvfb-run is missing: install xvfb and xauth";
    EXPECT_EQ(RunUnderXvfb("--screenshot /nonexistent-dir/shot.png --frames 1"), 1);
}

}  // namespace
}  // namespace aero
