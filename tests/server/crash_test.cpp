// Asio 1.74 uses std::exchange without including <utility>, so it comes first.
// clang-format off
#include <utility>
// clang-format on
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <chrono>
#include <mutex>
#include <thread>

#include "protocol/messages.h"
#include "server/test_backend.h"

namespace aero::server {
namespace {

namespace p = protocol;
using nlohmann::json;
using testing::StoreKind;
using testing::TestClient;
using testing::TestDatabase;

constexpr uid_t kNobody = 65534;

// Binding to port 0 makes the system pick a free port. The acceptor closes on return, which leaves
// the port for the server to bind.
std::uint16_t FreePort() {
    boost::asio::io_context io;
    boost::asio::ip::tcp::acceptor a(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    return a.local_endpoint().port();
}

/// Starts aerolancet-server; under root the child first becomes nobody, since the program
/// refuses root.
pid_t Spawn(const std::vector<std::string>& args, bool dropRoot = true) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first, because a process that has given up root may no longer
        // change its group. Status 99 marks a failure here.
        if (dropRoot && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(99);
        }
        std::vector<char*> argv{const_cast<char*>(AERO_SERVER_BINARY)};
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        // execv finds the end of the arguments by this null pointer. The other pointers refer to
        // strings in args, which stay valid in the child's copy of the memory.
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stderr);
        freopen("/dev/null", "w", stdout);
        execv(AERO_SERVER_BINARY, argv.data());
        // Reached only when execv fails, since on success it does not return. _exit skips the exit
        // handlers and stream buffers inherited from the test process, which would otherwise run
        // or be written twice.
        _exit(98);
    }
    return pid;
}

// Folds both ways of ending into one number, as shells do: an exit status is returned unchanged,
// and a signal gives 128 plus its number, so SIGKILL (9) gives 137. Waiting also reaps the child.
int WaitExit(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Polls up to 200 times with 50 ms between tries, so a server that does not come up is given at
// least ten seconds. Exceptions are swallowed because connections are refused until the server
// listens.
bool WaitHealthy(std::uint16_t port) {
    for (int i = 0; i < 200; ++i) {
        try {
            TestClient client(port);
            if (client.Send("GET", p::kHealthPath, "").status == 200) {
                return true;
            }
        } catch (const std::exception&) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

class CrashTest : public ::testing::TestWithParam<StoreKind> {};

// Kills the server in the middle of a stream of grants and restarts it on the same database. What
// clients were told had succeeded must still be there. The first session tokens are used again
// after the restart, so sessions must survive too.
TEST_P(CrashTest, AcknowledgedGrantsSurviveSigkill) {
    TestDatabase db(GetParam());
    AERO_SKIP_UNLESS_AVAILABLE(db);
    std::uint16_t port = FreePort();
    // Every client shares one address; the load must not meet the rate limits.
    std::string title = db.Folder() + "/title.json";
    FILE* out = fopen(title.c_str(), "w");
    ASSERT_TRUE(out);
    fputs(R"({"tokenRatePerSecond":1e6,"addressRatePerSecond":1e6,"burst":1e6})", out);
    fclose(out);
    std::vector<std::string> args = {
        "--db", db.Url(), "--listen", "127.0.0.1:" + std::to_string(port), "--title", title};
    pid_t server = Spawn(args);
    ASSERT_TRUE(WaitHealthy(port));
    constexpr int kAccounts = 8;
    std::vector<std::string> tokens;
    {
        TestClient client(port);
        for (int a = 0; a < kAccounts; ++a) {
            auto r = client.Post(
                p::kLoginPath, {{"customId", "dev-" + std::to_string(a)}, {"createAccount", true}},
                "");
            ASSERT_EQ(r.status, 200);
            tokens.push_back(r.body["sessionToken"]);
        }
    }
    // A thread writes only its own element and the main thread reads them after the joins, so the
    // counters need no lock.
    std::vector<int> acknowledged(kAccounts, 0);
    std::mutex refusalMutex;
    std::vector<std::string> refusals;  // answers other than 200 before the kill
    std::vector<std::thread> load;
    for (int a = 0; a < kAccounts; ++a) {
        load.emplace_back([&, a] {
            try {
                TestClient client(port);
                // The loop ends in one of two ways: an answer other than 200 is recorded and the
                // thread returns, or the dying connection throws.
                for (;;) {
                    auto r = client.Post(p::kAddCurrencyPath,
                                         {{"amount", 1}, {"currencyCode", "CN"}}, tokens[a]);
                    if (r.status != 200) {
                        std::lock_guard lock(refusalMutex);
                        refusals.push_back(r.body.dump());
                        return;
                    }
                    // Counted once the 200 has arrived, so the number is a lower bound for what
                    // the database must hold.
                    ++acknowledged[a];
                }
            } catch (const std::exception&) {
                // The server died under the request.
            }
        });
    }
    // Gives the threads time to get grants acknowledged. The check below that each counter is
    // above zero depends on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    {
        std::lock_guard lock(refusalMutex);
        // The streamed message is evaluated only when the expectation fails, so front() is not
        // called on an empty vector.
        EXPECT_TRUE(refusals.empty()) << refusals.front();
    }
    // SIGKILL cannot be caught, so the server gets no chance to flush or finish anything.
    kill(server, SIGKILL);
    for (auto& t : load) {
        t.join();
    }
    // Collecting the exit status first ensures that the old process is gone and its port released
    // before the restart.
    EXPECT_EQ(WaitExit(server), 128 + SIGKILL);

    server = Spawn(args);
    ASSERT_TRUE(WaitHealthy(port));
    {
        TestClient client(port);
        for (int a = 0; a < kAccounts; ++a) {
            EXPECT_GT(acknowledged[a], 0);
            auto r = client.Post(p::kInventoryPath, json::object(), tokens[a]);
            std::int64_t coins = r.body["balances"]["CN"];
            // The one request in flight at the kill may or may not have been applied.
            EXPECT_GE(coins, acknowledged[a]) << "an acknowledged grant was lost";
            // A client sends one request at a time, so at most one grant can be unconfirmed. With
            // 37 acknowledged, a balance of 37 or 38 passes, while 36 or 39 fails. The bounds rely
            // on these accounts starting without coins.
            EXPECT_LE(coins, acknowledged[a] + 1);
        }
    }
    EXPECT_EQ(testing::CheckBooks(*db.Open()), "");
    kill(server, SIGTERM);
    EXPECT_EQ(WaitExit(server), 0) << "SIGTERM drains and exits cleanly";
}

INSTANTIATE_TEST_SUITE_P(Stores, CrashTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

TEST(ServerProgram, FlagsHelpAndRoot) {
    struct Case {
        std::vector<std::string> args;
        int exit;
    };
    // Bad usage exits with 2, whether the flag is unknown, its value is missing or its value is
    // refused. Port 99999 fails because ports end at 65535.
    const Case cases[] = {
        {{"--help"}, 0},
        {{"--bogus"}, 2},
        {{"--db"}, 2},
        {{"--db", "mysql://x"}, 2},
        {{"--listen", "nowhere"}, 2},
        {{"--listen", "127.0.0.1:99999"}, 2},
        {{"import-catalog"}, 2},
        {{"--workers", "0"}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WaitExit(Spawn(c.args)), c.exit) << c.args[0];
    }
    if (geteuid() == 0) {
        // With dropRoot false the child stays root. The arguments are otherwise valid, and the
        // expected status is 1 instead of the 2 for bad usage.
        TestDatabase db(StoreKind::Sqlite);
        EXPECT_EQ(WaitExit(Spawn({"--db", db.Url(), "--listen", "127.0.0.1:0"}, false)), 1)
            << "the program refuses to run as root";
    }
}

TEST(ServerProgram, ImportsACatalogFile) {
    TestDatabase db(StoreKind::Sqlite);
    std::string file = db.Folder() + "/ShopCatalog.json";
    FILE* out = fopen(file.c_str(), "w");
    ASSERT_TRUE(out);
    fputs(testing::kTestCatalog, out);
    fclose(out);
    EXPECT_EQ(WaitExit(Spawn({"import-catalog", file, "--db", db.Url()})), 0);
    auto rows = db.Open()->Open()->Run(
        "SELECT item_id, prices FROM catalog_items WHERE catalog = 'Shop' ORDER BY position");
    ASSERT_EQ(rows.Size(), 3u);
    EXPECT_EQ(rows.Text(1, 0), "Plane_2");
    // Row 1 is the second item by position. Its prices are stored as compact JSON text, so spacing
    // and key order count in this comparison.
    EXPECT_EQ(rows.Text(1, 1), R"({"CN":500,"GM":20})");
    std::string bad = db.Folder() + "/bad.json";
    out = fopen(bad.c_str(), "w");
    // The negative price makes the import fail with status 1. The file is well-formed JSON, so it
    // is the content that is refused.
    fputs(R"({"Catalog":[{"ItemId":"X","VirtualCurrencyPrices":{"CN":-1}}]})", out);
    fclose(out);
    EXPECT_EQ(WaitExit(Spawn({"import-catalog", bad, "--db", db.Url()})), 1);
    EXPECT_EQ(db.Open()->Open()->Run("SELECT COUNT(*) FROM catalog_items").Int(0, 0), 3)
        << "a bad file changes nothing";
}

}  // namespace
}  // namespace aero::server
