// A player's first launches, each the real program on one data folder with the embedded server:
// what the runs earned is checked on the server's side, in its database, read-only.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/flow/gameloop_data.h"
#include "game/plane/plane_data_file.h"
#include "scenes/config/game_data.h"
#include "support/temp_folder.h"

namespace aero::test {
namespace {

namespace fs = std::filesystem;

/// One launch as a player in Britain makes it, headless, logging events; its event lines.
std::vector<nlohmann::json> Launch(const TempFolder& folder, const std::string& args) {
    // The locale is set for this child alone, which makes the account's country the same on every
    // machine. Standard error is thrown away because each line of the output is parsed as JSON.
    const std::string command = "env LC_ALL=en_GB.UTF-8 LANG=en_GB.UTF-8 " +
                                std::string(AERO_BINARY) + " --headless --log-events --data-dir " +
                                folder.path.string() + " " + args + " 2>/dev/null";
    std::vector<nlohmann::json> events;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << command;
        return events;
    }
    std::string line;
    // The character is held in an int so that EOF stays distinct from every byte value. Reading
    // one at a time puts no limit on the length of a line.
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c != '\n') {
            line.push_back(static_cast<char>(c));
        } else if (auto json = nlohmann::json::parse(line); !json.contains("summary")) {
            events.push_back(std::move(json));
            line.clear();
        } else {
            line.clear();
        }
    }
    // Zero means that the child exited normally with status 0. pclose also waits for its end, so
    // the database is opened only after the game has finished with it.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return events;
}

/// What the runs sent home from the end screen earned, from the log: each run's coins, and its
/// experience as the game's run record works it out from the kills, coins and times shown.
struct Earned {
    int runs = 0;
    int coins = 0;
    int xp = 0;
    /// Grants and score posts: the end screen sends only what is above zero.
    int writes = 0;
};

// Follows the state changes of the log. A run opens at GameStarted, gets its end time at GameEnded
// and is counted when MainMenu comes directly after that. A run that ends in any other way adds
// nothing to the totals.
Earned SettledRuns(const std::vector<nlohmann::json>& events) {
    Earned earned;
    GameloopData run;
    std::string state;
    for (const nlohmann::json& event : events) {
        const std::string name = event["event"];
        if (name == "OnEnemyDeath") {
            ++run.enemyKilled;
        } else if (name == "OnCoinUpdate" && state == "GameStarted") {
            // The event carries the run's total so far, so it is assigned and not added: updates
            // of 1, 2 and 3 mean three coins, not six. Updates in other states are ignored.
            run.coinCollected = event["args"][0];
        } else if (name == "OnGameStateChange") {
            const std::string next = event["args"][0];
            if (next == "GameStarted") {
                // A fresh record drops the kills and coins of the run before, whether or not that
                // run was counted.
                run = GameloopData();
                run.startTime = event["t"];
            } else if (next == "GameEnded") {
                run.endTime = event["t"];
            } else if (next == "MainMenu" && state == "GameEnded") {
                ++earned.runs;
                earned.coins += run.coinCollected;
                earned.xp += run.xp();
                // Coins and experience are separate writes. A run with 3 coins and some experience
                // counts as two, one without coins but with experience as one.
                earned.writes += (run.coinCollected > 0 ? 1 : 0) + (run.xp() > 0 ? 1 : 0);
            }
            // Assigned last, because the branches above compare the new state with the one before
            // it.
            state = next;
        }
    }
    return earned;
}

/// The maximum health the player's plane reported in each hit of the log.
std::vector<int> PlayerMaxHealth(const std::vector<nlohmann::json>& events) {
    // Stays empty when the plane was not hit, so callers have to rule that out before they read
    // the first element.
    std::vector<int> shown;
    for (const nlohmann::json& event : events) {
        if (event["event"] == "OnPlayerDamage") {
            shown.push_back(event["args"][0]);
        }
    }
    return shown;
}

/// The server's database of the data folder.
class Database {
  public:
    Database(const TempFolder& folder, bool writable) {
        const std::string file = (folder.path / "server.db").string();
        // Neither mode includes the flag that creates a file, so a missing database is reported
        // instead of being replaced by an empty one. EXPECT is used because fatal assertions
        // cannot be used in a constructor.
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &db_,
                                  writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK)
            << file;
    }
    ~Database() { sqlite3_close(db_); }
    // The object owns its connection; a copy would close the same handle a second time.
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// The first column of each row, as text ("" for NULL).
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> values;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sql << ": " << sqlite3_errmsg(db_);
        // The statement stays null when the SQL could not be prepared, so the loop is skipped and
        // the result is empty. Finalizing a null statement does nothing.
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            // SQLite's text pointer is valid only until the next step, so the text is copied at
            // once.
            values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
        }
        sqlite3_finalize(statement);
        return values;
    }
    void Run(const std::string& sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << sql << ": " << (error ? error : "");
        sqlite3_free(error);
    }
    // Meant for queries with exactly one row. Any other count fails the test, yet the call still
    // returns the first value, or "" if there is none.
    std::string One(const std::string& sql) {
        const std::vector<std::string> values = Column(sql);
        EXPECT_EQ(values.size(), 1u) << sql;
        return values.empty() ? "" : values[0];
    }
    // Needs a balance row: without one the text is empty and stoi throws, which fails the test.
    int Coins() { return std::stoi(One("SELECT amount FROM balances WHERE currency = 'CN'")); }
    int Xp() {
        // Experience is posted only when it is above zero, so a missing score counts as 0. The
        // outer SELECT yields one row in either case, as One requires.
        return std::stoi(
            One("SELECT COALESCE((SELECT score FROM board WHERE statistic = 'XP'), 0)"));
    }

  private:
    sqlite3* db_ = nullptr;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// The device's identifier, as the game keeps it (one line).
std::string DeviceId(const TempFolder& folder) {
    std::ifstream file(folder.path / "device-id");
    std::string id;
    std::getline(file, id);
    return id;
}

fs::path WriteScript(const TempFolder& folder, const std::string& text) {
    const fs::path path = folder.path / "script.jsonl";
    // The temporary stream is closed by the end of the statement, so the script is complete on
    // disk before a launch reads it.
    std::ofstream(path) << text;
    return path;
}

// At 1280 × 720, from the bottom-left: the start menu's shop and inventory buttons, then the
// plane screens' next arrow, buy or use button and back button.
constexpr const char* kBuyTheSecondPlaneAndFlyIt = R"({"t":0,"screen":[1280,720]}
{"t":2.0,"pointer":"down","position":[1153,185]}
{"t":2.1,"pointer":"up","position":[1153,185]}
{"t":3.0,"pointer":"down","position":[577,57]}
{"t":3.1,"pointer":"up","position":[577,57]}
{"t":4.0,"pointer":"down","position":[710,57]}
{"t":4.1,"pointer":"up","position":[710,57]}
{"t":5.0,"pointer":"down","position":[83,675]}
{"t":5.1,"pointer":"up","position":[83,675]}
{"t":6.0,"pointer":"down","position":[1153,120]}
{"t":6.1,"pointer":"up","position":[1153,120]}
{"t":7.0,"pointer":"down","position":[787,57]}
{"t":7.1,"pointer":"up","position":[787,57]}
{"t":8.0,"pointer":"down","position":[83,675]}
{"t":8.1,"pointer":"up","position":[83,675]}
{"t":9.0,"control":"<Keyboard>/enter","value":1}
{"t":9.1,"control":"<Keyboard>/enter","value":0}
)";

TEST(EndToEnd, ARunSentHomeReachesTheAccountAndABoughtPlaneFliesTheNextRun) {
    TempFolder folder{"aero-e2e"};
    const std::vector<nlohmann::json> first =
        Launch(folder, "--autoplay-home --seconds 300 --seed 1");
    const Earned earned = SettledRuns(first);
    ASSERT_GE(earned.runs, 1) << "the bot must get shot down and press HOME";
    ASSERT_GT(earned.coins, 0) << "a run that collected no coins proves nothing here";
    {
        // The block limits the life of the connection, so it is closed before the next launch uses
        // the same database.
        Database db(folder, false);
        EXPECT_EQ(db.Column("SELECT custom_id FROM accounts"),
                  std::vector<std::string>{DeviceId(folder)})
            << "the first launch creates the device's account";
        EXPECT_EQ(db.One("SELECT country FROM accounts"), "GB")
            << "the locale's country, whose flag the board shows";
        EXPECT_EQ(db.Coins(), earned.coins);
        EXPECT_EQ(db.Xp(), earned.xp);
    }

    // The bot picks up a coin every few minutes: the account is given the second plane's price.
    std::string plane;
    {
        Database db(folder, true);
        // OFFSET 1 skips the first item, which leaves the second plane by shop position.
        plane = db.One("SELECT item_id FROM catalog_items ORDER BY position LIMIT 1 OFFSET 1");
        const int price = nlohmann::json::parse(
            db.One("SELECT prices FROM catalog_items WHERE item_id = '" + plane + "'"))["CN"];
        // Adding exactly the price makes the later check simple. With 3 coins earned and a price
        // of 50, the balance goes to 53, and buying the plane brings it back to 3.
        db.Run("UPDATE balances SET amount = amount + " + std::to_string(price) +
               " WHERE currency = 'CN'");
    }
    const fs::path script = WriteScript(folder, kBuyTheSecondPlaneAndFlyIt);
    // The script presses nothing after 9.1 seconds and no bot is switched on, so the run of this
    // launch is not sent home and its coins do not disturb the balance compared below.
    const std::vector<nlohmann::json> second =
        Launch(folder, "--seconds 90 --input-script " + script.string());
    {
        Database db(folder, false);
        EXPECT_EQ(db.Column("SELECT item_id FROM inventory"), std::vector<std::string>{plane});
        EXPECT_EQ(db.Coins(), earned.coins) << "the price was paid";
    }
    const PlaneDataList planes = PlaneDataFile::Load(GameDataFile("planes.json"));
    int boughtHealth = 0;
    for (const auto& data : planes.list) {
        // Keeps the value found so far unless the id matches. If no plane matched it would stay 0,
        // and the comparison with the log would fail.
        boughtHealth = data->id == plane ? static_cast<int>(data->maxHealth) : boughtHealth;
    }
    const std::vector<int> before = PlayerMaxHealth(first);
    const std::vector<int> after = PlayerMaxHealth(second);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty()) << "the run after the purchase must take a hit";
    // If both planes had the same maximum health, the last check would pass even when the purchase
    // had no effect.
    ASSERT_NE(before[0], boughtHealth) << "the bought plane must differ from the first";
    // The expected list repeats the bought plane's health once for each hit, so every hit of the
    // run has to show it, not just the first.
    EXPECT_EQ(after, std::vector<int>(after.size(), boughtHealth)) << plane << " flies";
}

/// A loopback port nothing listens on.
int ClosedPort() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The address is zeroed, so its port is 0 and the system picks a free one, which getsockname
    // then writes back. The socket is bound but does not listen, and it is closed before the
    // number is returned.
    EXPECT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), size), 0);
    EXPECT_EQ(::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size), 0);
    ::close(probe);
    return ntohs(address.sin_port);
}

TEST(EndToEnd, ARunSettledWhileTheServerIsUnreachableArrivesOnceWhenItIsBack) {
    TempFolder folder{"aero-e2e"};
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(ClosedPort());
    // The bot, length and seed are those of the first test; only the address of the server
    // differs.
    const Earned earned = SettledRuns(
        Launch(folder, "--backend " + unreachable + " --autoplay-home --seconds 300 --seed 1"));
    ASSERT_GE(earned.runs, 1);
    ASSERT_GT(earned.coins, 0);
    const fs::path queue = folder.path / "unsent-writes.json";
    // Every grant and score post must wait in the queue as its own entry: two runs that each
    // earned coins and experience leave four.
    EXPECT_EQ(nlohmann::json::parse(ReadFile(queue))["writes"].size(),
              static_cast<std::size_t>(earned.writes))
        << "each run's coins and experience are kept";

    // The first launch, on the embedded server, has to deliver the queue. The second shows that
    // nothing is sent again: with 3 coins earned the balance is 3 after both, where a repeated
    // delivery would make it 6.
    for (int launch = 0; launch < 2; ++launch) {
        Launch(folder, "--seconds 1");
        Database db(folder, false);
        EXPECT_EQ(db.Coins(), earned.coins) << "launch " << launch;
        EXPECT_EQ(db.Xp(), earned.xp) << "launch " << launch;
        // The file has to remain, with an empty list in it. If it were gone, ReadFile would return
        // "" and the parse would throw.
        EXPECT_TRUE(nlohmann::json::parse(ReadFile(queue))["writes"].empty());
    }
}

}  // namespace
}  // namespace aero::test
