/*
 * Checks the noise sampler, which reads one "x y z" point per line and prints the noise there, at
 * three levels: on string streams, through the built program's standard input, and in the
 * command-line parser. Expected values come from evaluating a default-constructed Noise directly,
 * formatted by NineDigits, so the tests compare text exactly and hold no noise values of their
 * own.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "app/command_line.h"
#include "app/noise_sample_run.h"
#include "game/planet/noise.h"

namespace aero {
namespace {

// Nine significant digits are enough to tell any two different floats apart, so equal text means
// equal values. The newline is part of the result, which lets expected lines be joined with +.
std::string NineDigits(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g\n", static_cast<double>(value));
    return text;
}

TEST(NoiseSampleTest, PrintsTheNoiseOfEachLineWithNineSignificantDigits) {
    // Covers leading and trailing blanks, a tab, exponents and a carriage return before the
    // newline. The last line reads as -100, 0.35 and 7.
    std::istringstream in("0 0 0\n0.5 0.25 0.125\n  1.3\t-2.7 0.4  \n-1e2 3.5e-1 7\r\n");
    std::ostringstream out, err;
    EXPECT_EQ(RunNoiseSample(in, out, err), 0);
    const PlanetGeneration::Noise noise;
    EXPECT_EQ(out.str(), NineDigits(0) + NineDigits(noise.Evaluate({0.5f, 0.25f, 0.125f})) +
                             NineDigits(noise.Evaluate({1.3f, -2.7f, 0.4f})) +
                             NineDigits(noise.Evaluate({-100, 0.35f, 7})));
    EXPECT_EQ(err.str(), "");
}

TEST(NoiseSampleTest, ABadLineIsNamedAndStopsWithStatusTwoKeepingWhatCameBefore) {
    // Too few numbers, too many, words, trailing characters, an empty line, a value that is not
    // finite, and commas for spaces.
    const char* bad[] = {"1 2", "1 2 3 4", "a b c", "1 2 3x", "", "nan 0 0", "1,2,3"};
    for (const char* line : bad) {
        // The bad line sits between two good ones. Output holding just the first result shows that
        // earlier work is kept and that reading stops before the third line.
        std::istringstream in(std::string("0.5 0.25 0.125\n") + line + "\n0 0 0\n");
        std::ostringstream out, err;
        EXPECT_EQ(RunNoiseSample(in, out, err), 2) << line;
        EXPECT_EQ(out.str(), NineDigits(PlanetGeneration::Noise().Evaluate({0.5f, 0.25f, 0.125f})))
            << line;
        EXPECT_EQ(err.str(),
                  std::string("aerolancet: --noise-sample: line 2: expected three finite "
                              "numbers \"x y z\", got '") +
                      line + "'\n");
    }
}

TEST(NoiseSampleTest, TheProgramReadsStandardInput) {
    // The doubled backslashes leave \n for the shell's printf to expand. A pipeline's status is
    // that of its last command, so pclose reports the program's status and not printf's.
    const std::string command =
        "printf '0.5 0.25 0.125\\n1 2\\n' | " + std::string(AERO_BINARY) + " --noise-sample";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) {
        out += buffer;
    }
    const int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_EQ(out, NineDigits(PlanetGeneration::Noise().Evaluate({0.5f, 0.25f, 0.125f})));
}

TEST(NoiseSampleTest, PlanetFlagsParse) {
    EXPECT_TRUE(ParseCommandLine({"--noise-sample"}).options.noiseSample);
    EXPECT_EQ(ParseCommandLine({"--scene", "planet"}).options.scene, "planet");
    EXPECT_EQ(ParseCommandLine({"--scene", "moon"}).error, "--scene expects 'planet', got 'moon'");
    // The headless flags are complete with their duration, so the refusal comes from combining
    // them with --scene.
    EXPECT_EQ(ParseCommandLine({"--scene", "planet", "--headless", "--seconds", "1"}).error,
              "--scene opens its scene in the window; it takes no --headless");
}

}  // namespace
}  // namespace aero
