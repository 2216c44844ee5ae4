// Whole runs played by the bot pilot through the real program, checked against the rules from the
// event log alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/math/mathf.h"

namespace aero::test {
namespace {

// What one run printed: its events in output order and the closing summary, which stays null if
// none arrived.
struct Trace {
    struct Event {
        double t;
        std::string name;
        nlohmann::json args;
    };
    std::vector<Event> events;
    nlohmann::json summary;
};

// Runs the program to its end and reads its standard output as one JSON object per line. Each seed
// has its own data directory, so the seeds don't share saved data. If the pipe can't be opened the
// trace comes back empty, and the test's first assertion reports it.
Trace Play(int seed) {
    const std::string command = std::string(AERO_BINARY) +
                                " --headless --autoplay --seconds 900 --log-events --seed " +
                                std::to_string(seed) + " --data-dir /tmp/aerolancet-autoplay-" +
                                std::to_string(seed) + " 2>/dev/null";
    Trace trace;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return trace;
    }
    std::string line;
    // The character is kept as an int so that EOF stays distinct from a 0xFF byte. A line counts
    // only once its newline arrives.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
            continue;
        }
        const auto json = nlohmann::json::parse(line);
        if (json.contains("summary")) {
            trace.summary = json["summary"];
        } else {
            trace.events.push_back({json["t"], json["event"], json["args"]});
        }
        line.clear();
    }
    pclose(pipe);
    return trace;
}

class AutoplayTest : public ::testing::TestWithParam<int> {};

// Replays the events through a small model of kills, coins, deaths and state, checking each event
// against the model before updating it, then compares the totals with the program's own summary.
TEST_P(AutoplayTest, KillsCoinsDeathsStatesAndExperienceAgreeWithTheRules) {
    const Trace trace = Play(GetParam());
    ASSERT_FALSE(trace.summary.is_null()) << "the run must end with a summary line";

    int kills = 0;
    int coins = 0;
    int deaths = 0;
    // -1 means no lethal hit is pending; otherwise it holds the time of the hit until the run
    // ends.
    double lethalHitAt = -1;
    std::string state = "None";
    for (const auto& event : trace.events) {
        SCOPED_TRACE(::testing::Message() << event.name << " at " << event.t);
        if (event.name == "OnEnemyDeath") {
            ++kills;
        } else if (event.name == "OnCoinUpdate") {
            const int total = event.args[0];
            // Each pickup adds one; the menu (and only the menu) zeroes the record.
            if (total != 0) {
                EXPECT_EQ(total, coins + 1);
            }
            coins = total;
        } else if (event.name == "OnPlayerDamage") {
            EXPECT_EQ(state, "GameStarted") << "the player is hurt only in a run";
            EXPECT_EQ(lethalHitAt, -1) << "no damage is reported after the lethal hit";
            if (event.args[1] == 0) {
                lethalHitAt = event.t;
            }
        } else if (event.name == "OnGameStateChange") {
            const std::string next = event.args[0];
            EXPECT_NE(next, state) << "a change to the current state is never announced";
            if (next == "GameEnded") {
                ++deaths;
                ASSERT_GE(lethalHitAt, 0) << "a run ends only after a lethal hit";
                // The end must follow the lethal hit by 2.75 s and at most one 60 Hz frame more:
                // the centre is half a frame late and the tolerance half a frame plus 1 ms, so
                // 2.749 to about 2.768 s passes.
                EXPECT_NEAR(event.t - lethalHitAt, 2.75 + 0.5 / 60, 0.5 / 60 + 1e-3);
                // Cleared so that damage in the next run is accepted again.
                lethalHitAt = -1;
            }
            if (next == "GameStarted") {
                EXPECT_TRUE(state == "MainMenu" || state == "GameEnded") << "from " << state;
            }
            state = next;
        }
    }
    EXPECT_GE(kills, 1) << "the bot shoots enemies down";
    EXPECT_GE(deaths, 1) << "fifteen minutes of the bot's flying end in at least one death";
    // An upper bound only, since dropped coins may be missed: 3 kills allow at most 15.
    EXPECT_LE(coins, 5 * kills) << "each enemy drops five coins";

    // The bot restarts from the end screen, so the record carries over: it counts every run.
    const auto& s = trace.summary;
    EXPECT_EQ(s["enemyKilled"].get<int>(), kills);
    EXPECT_EQ(s["coinCollected"].get<int>(), coins);
    const float start = s["startTime"];
    const float end = s["endTime"];
    // One plus the minutes between start and end: 900 s gives 16, so 40 coins and kills together
    // are worth 640 xp.
    const float weight = (end - start) / 60.f + 1.f;
    EXPECT_EQ(s["xp"].get<int>(), Mathf::RoundToInt(weight * static_cast<float>(coins + kills)));
}

INSTANTIATE_TEST_SUITE_P(Seeds, AutoplayTest, ::testing::Values(1, 2, 3));

}  // namespace
}  // namespace aero::test
