/*
 * Passes argument lists straight to ParseCommandLine, without starting the game, and checks either
 * the parsed options or the error text. Accepted lists cover both "--flag value" and
 * "--flag=value", and confirm that options nobody asked for stay unset. Rejected lists must make
 * ok() false and give an error that names the offending flag or value. The last test looks for
 * flags in the usage text.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

namespace aero::test {
namespace {

TEST(CommandLine, AcceptsTheHeadlessRunFlagsInBothForms) {
    const ParsedCommandLine parsed = ParseCommandLine(
        {"--headless", "--seconds", "12.5", "--seed=42", "--data-dir", "/tmp/x", "--log-events"});
    // A failed parse ends the test here and prints its error, so the options below are read only
    // after a successful one.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_DOUBLE_EQ(parsed.options.seconds, 12.5);
    EXPECT_EQ(parsed.options.seed, 42u);
    EXPECT_EQ(parsed.options.dataDir, "/tmp/x");
    EXPECT_TRUE(parsed.options.logEvents);
    EXPECT_FALSE(parsed.options.autoplay);
    struct Case {
        const char* flag;
        bool home;
    };
    // Both flags turn autoplay on, and only the second also sets autoplayHome. Code that asks
    // whether the bot plays can therefore test autoplay alone.
    for (const Case c : {Case{"--autoplay", false}, Case{"--autoplay-home", true}}) {
        const ParsedCommandLine bot = ParseCommandLine({"--headless", "--seconds", "1", c.flag});
        ASSERT_TRUE(bot.ok()) << bot.error;
        EXPECT_TRUE(bot.options.autoplay) << c.flag;
        EXPECT_EQ(bot.options.autoplayHome, c.home) << c.flag;
    }
}

TEST(CommandLine, AcceptsTheWindowMeasuringFlags) {
    const ParsedCommandLine shot =
        ParseCommandLine({"--screenshot", "a.png", "--frames", "5", "--text-dump=a.txt"});
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(shot.options.screenshot, "a.png");
    EXPECT_EQ(shot.options.textDump, "a.txt");
    EXPECT_FALSE(shot.options.exitWhenReady);
    // Here --screenshot-every comes without --frames, so a sequence is accepted with no frame
    // count given.
    const ParsedCommandLine sequence = ParseCommandLine(
        {"--screenshot", "run.png", "--screenshot-every", "30", "--record-input=run.jsonl"});
    ASSERT_TRUE(sequence.ok()) << sequence.error;
    EXPECT_EQ(sequence.options.screenshotEvery, 30);
    EXPECT_EQ(sequence.options.recordInput, "run.jsonl");
    const ParsedCommandLine ready = ParseCommandLine({"--exit-when-ready", "--width", "800"});
    ASSERT_TRUE(ready.ok()) << ready.error;
    EXPECT_TRUE(ready.options.exitWhenReady);
    // textDump is tested for presence rather than compared with a text: a flag that was not given
    // leaves it unset.
    EXPECT_FALSE(ready.options.textDump);
}

TEST(CommandLine, AcceptsTheBackendFlags) {
    const ParsedCommandLine remote =
        ParseCommandLine({"--backend", "https://games.example.org:8443/aero", "--offline"});
    ASSERT_TRUE(remote.ok()) << remote.error;
    EXPECT_EQ(remote.options.backend, "https://games.example.org:8443/aero");
    EXPECT_TRUE(remote.options.offline);
    // Plain http is accepted for the loopback address, while the table of rejected input below
    // refuses it for a named host. A change to the address check has to keep both results.
    const ParsedCommandLine local = ParseCommandLine({"--backend=http://127.0.0.1:8470"});
    ASSERT_TRUE(local.ok()) << local.error;
    EXPECT_EQ(local.options.backend, "http://127.0.0.1:8470");
    EXPECT_FALSE(local.options.offline);
    EXPECT_FALSE(ParseCommandLine({}).options.backend) << "no flag: the embedded server";
}

TEST(CommandLine, RejectsBadInputWithAMessageNamingIt) {
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    };
    // Several entries look like numbers and must still fail: "-1" and "nan" are readable as
    // floating point but are no usable duration, and "12abc" starts with digits but is not a
    // number as a whole. Port 99999 lies above the highest port, 65535. Where a flag lacks its
    // partner, the error names the missing one: "--headless" alone must mention --seconds.
    const Case cases[] = {
        {{"--fly"}, "--fly"},
        {{"--headless", "--seconds"}, "--seconds expects a value"},
        {{"--headless", "--seconds", "ten"}, "'ten'"},
        {{"--headless", "--seconds", "-1"}, "'-1'"},
        {{"--headless", "--seconds", "nan"}, "'nan'"},
        {{"--headless", "--seconds", "5", "--seed", "-3"}, "'-3'"},
        {{"--headless", "--seconds", "5", "--seed", "12abc"}, "'12abc'"},
        {{"--headless"}, "--seconds"},
        {{"--log-events=yes"}, "takes no value"},
        {{"--data-dir", ""}, "--data-dir"},
        {{"--text-dump", "t.txt"}, "--text-dump needs --screenshot"},
        {{"--screenshot", "a.png", "--text-dump", ""}, "--text-dump expects"},
        {{"--exit-when-ready", "--screenshot", "a.png"}, "--exit-when-ready"},
        {{"--headless", "--seconds", "1", "--exit-when-ready"}, "--exit-when-ready"},
        {{"--exit-when-ready=1"}, "takes no value"},
        {{"--backend", "http://games.example.org"}, "must be reached over https"},
        {{"--backend", "games.example.org"}, "must start with https://"},
        {{"--backend", "https://host:99999"}, "port"},
        {{"--backend"}, "--backend expects a value"},
        {{"--offline=1"}, "takes no value"},
        {{"--screenshot-every", "10"}, "--screenshot-every needs --screenshot"},
        {{"--screenshot", "a.png", "--screenshot-every", "0"}, "'0'"},
        {{"--record-input", ""}, "--record-input expects"},
    };
    for (const Case& c : cases) {
        const ParsedCommandLine parsed = ParseCommandLine(c.args);
        // Reading front() requires every entry to hold at least one argument; an empty list would
        // be undefined behaviour here.
        EXPECT_FALSE(parsed.ok()) << c.args.front();
        // The quotes in entries such as "'ten'" are part of the search, so the message has to
        // quote the bad value exactly as it was typed.
        EXPECT_NE(parsed.error.find(c.mentions), std::string::npos)
            << "error '" << parsed.error << "' should mention " << c.mentions;
    }
}

TEST(CommandLine, HelpListsEveryFlag) {
    const std::string usage = UsageText();
    // The list is kept by hand, so a new flag is checked here only once it has been added.
    for (const char* flag :
         {"--help", "--headless", "--seconds", "--seed", "--data-dir", "--log-events",
          "--text-dump", "--exit-when-ready", "--backend", "--offline", "--record-input",
          "--screenshot-every", "--autoplay-home"}) {
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
    }
}

}  // namespace
}  // namespace aero::test
