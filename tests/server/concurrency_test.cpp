/*
 * Runs many client threads against one or two servers sharing a database, then checks that no
 * money or ownership went wrong. Clients mix grants, purchases and score posts while the test
 * keeps its own tally of what the servers confirmed. After the threads are joined, the tally is
 * compared with the stored balances, the books are checked, and the leaderboards are compared
 * across accounts and servers.
 */
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "protocol/messages.h"
#include "server/test_backend.h"

namespace aero::server {
namespace {

namespace p = protocol;
using nlohmann::json;
using testing::StoreKind;
using testing::TestBackend;
using testing::TestClient;
using testing::TestDatabase;

struct Setup {
    StoreKind kind;
    int servers;
};

class ConcurrencyTest : public ::testing::TestWithParam<Setup> {};

// Client c plays account c % 16, so four clients compete for each account: clients 0, 16, 32 and
// 48 all use account 0.
constexpr int kClients = 64;
constexpr int kAccounts = 16;
constexpr int kOpsPerClient = 25;

TEST_P(ConcurrencyTest, BalancesMatchTheLedgerAndNothingIsOwnedTwice) {
    TestDatabase db(GetParam().kind);
    AERO_SKIP_UNLESS_AVAILABLE(db);
    std::vector<std::unique_ptr<TestBackend>> servers;
    for (int i = 0; i < GetParam().servers; ++i) {
        servers.push_back(std::make_unique<TestBackend>(db));
    }
    std::vector<std::string> tokens;
    {
        TestClient client(servers[0]->Port());
        for (int a = 0; a < kAccounts; ++a) {
            tokens.push_back(servers[0]->Login(client, "dev-" + std::to_string(a)));
        }
    }
    // What each account was told it earned and spent, in coins.
    std::vector<std::atomic<std::int64_t>> coins(kAccounts);
    std::atomic<int> failures{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            TestClient client(servers[c % servers.size()]->Port());
            // Seeding with the client index gives a client the same operations on each run,
            // leaving the interleaving as what varies.
            std::mt19937 rng(c);
            int account = c % kAccounts;
            const std::string& token = tokens[account];
            for (int op = 0; op < kOpsPerClient; ++op) {
                int kind = static_cast<int>(rng() % 3);
                if (kind == 0) {
                    int amount = 10 + static_cast<int>(rng() % 90);
                    auto r = client.Post(p::kAddCurrencyPath,
                                         {{"amount", amount}, {"currencyCode", "CN"}}, token);
                    // Both branches are cast to void because a conditional expression needs
                    // matching types, and the two updates yield different ones.
                    r.status == 200 ? void(coins[account] += amount) : void(++failures);
                } else if (kind == 1) {
                    bool cheap = rng() % 2;
                    json buy = {{"itemId", cheap ? "Plane_1" : "Plane_2"},
                                {"price", cheap ? 50 : 500},
                                {"currencyCode", "CN"}};
                    auto r = client.Post(p::kPurchasePath, buy, token);
                    // Two refusals are normal under this load: another client of the account may
                    // have bought the plane already, or the coins may not suffice. Neither changes
                    // the tally, and other refusals count as failures.
                    if (r.status == 200) {
                        coins[account] -= buy["price"].get<int>();
                    } else if (r.Code() != "item_already_owned" &&
                               r.Code() != "insufficient_funds") {
                        ++failures;
                    }
                } else {
                    auto r = client.Post(
                        p::kStatisticsPath,
                        {{"statistics",
                          {{{"statisticName", "XP"}, {"value", static_cast<int>(rng() % 50)}}}}},
                        token);
                    // The comparison adds 1 for a refused post and 0 for an accepted one.
                    failures += r.status != 200;
                }
            }
        });
    }
    for (auto& t : clients) {
        // Joining first makes the tally final and ensures that no request is still changing the
        // database during the checks.
        t.join();
    }
    EXPECT_EQ(failures, 0);
    auto store = db.Open();
    EXPECT_EQ(testing::CheckBooks(*store), "");
    std::vector<std::vector<json>> boards(servers.size());
    for (std::size_t s = 0; s < servers.size(); ++s) {
        TestClient client(servers[s]->Port());
        for (int a = 0; a < kAccounts; ++a) {
            auto inventory = client.Post(p::kInventoryPath, json::object(), tokens[a]);
            // Accounts start with 100 coins. Confirmed grants of 40 and 60 and one purchase at 50
            // leave a tally of 50, so the balance must be 150.
            EXPECT_EQ(inventory.body["balances"]["CN"], 100 + coins[a]) << "account " << a;
            auto board = client.Post(p::kLeaderboardPath,
                                     {{"statisticName", "XP"}, {"maxResults", 100}}, tokens[a]);
            boards[s].push_back(board.body);
        }
    }
    // With a single server there is nothing to compare and the loop body does not run.
    for (std::size_t s = 1; s < servers.size(); ++s) {
        EXPECT_EQ(boards[s], boards[0]) << "server " << s << " reads another order";
    }
    // Every account sees the same whole board, positions 0..15 in order.
    for (const json& board : boards[0]) {
        // A fatal check, since the loop below indexes entries up to kAccounts - 1.
        ASSERT_EQ(board["entries"].size(), static_cast<std::size_t>(kAccounts));
        for (int i = 0; i < kAccounts; ++i) {
            EXPECT_EQ(board["entries"][i]["position"], i);
        }
        EXPECT_EQ(board, boards[0][0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Stores, ConcurrencyTest,
    ::testing::Values(Setup{StoreKind::Sqlite, 1}, Setup{StoreKind::Postgres, 1},
                      Setup{StoreKind::Postgres, 2}),
    [](const auto& setup) {
        // Gives names such as Postgres_2Servers. The server count is needed because two setups use
        // Postgres and test names must be unique.
        return std::string(setup.param.kind == StoreKind::Sqlite ? "Sqlite" : "Postgres") + "_" +
               std::to_string(setup.param.servers) + "Servers";
    });

}  // namespace
}  // namespace aero::server
