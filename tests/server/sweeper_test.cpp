/*
 * Checks that expired sessions and old idempotency keys are removed, on each store kind. The first
 * test calls the sweep directly with a fixed time and small batches; the second starts a server on
 * the same database and waits for it to sweep by itself. Both read the tables through the
 * fixture's own connection, so they judge the stored rows and not what the server reports.
 */
#include "server/sweeper.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "protocol/messages.h"
#include "server/schema.h"
#include "server/test_backend.h"

namespace aero::server {
namespace {

using testing::StoreKind;
using testing::TestBackend;
using testing::TestClient;
using testing::TestDatabase;

constexpr std::int64_t kNow = 1'000'000;
constexpr std::int64_t kKeySeconds = 100;

class SweeperTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        // The macro returns from SetUp when the store can't run here, so an empty URL is never
        // opened and the test body doesn't run.
        AERO_SKIP_UNLESS_AVAILABLE(db_);
        store_ = db_.Open();
        conn_ = store_->Open();
        Migrate(*conn_);
        conn_->Run("INSERT INTO accounts (id, custom_id, created_at) VALUES ('A', 'dev', 0)");
    }

    // Gives the first column of each row, in the order the query returns them, so a comparison of
    // whole lists needs an ORDER BY.
    std::vector<std::string> Left(const char* sql) {
        SqlResult r = conn_->Run(sql);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < r.Size(); ++i) {
            out.push_back(r.Text(i, 0));
        }
        return out;
    }

    TestDatabase db_{GetParam()};
    std::unique_ptr<Store> store_;
    std::unique_ptr<Connection> conn_;
};

TEST_P(SweeperTest, DeletesWhatExpiredInBoundedBatchesAndKeepsTheRest) {
    // Expiry relative to now; a session expiring exactly now is already refused.
    for (std::int64_t offset : {-50, -40, -30, -20, 0, 1, 60}) {
        // Five of these seven rows count as expired: the four negative offsets and offset 0, whose
        // expires_at equals kNow.
        conn_->Run("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, 'A', $2)",
                   {"s" + std::to_string(offset), kNow + offset});
    }
    // Age of each key at now; a key exactly kKeySeconds old has served its time.
    for (std::int64_t age :
         {std::int64_t{500}, std::int64_t{300}, kKeySeconds, kKeySeconds - 1, std::int64_t{0}}) {
        // With kNow at 1000000 and a life of 100, the newest created_at that still goes is 999900.
        // Ages 500, 300 and 100 go; 99 and 0 stay.
        conn_->Run(
            "INSERT INTO idempotency (account_id, key, operation, status, body, created_at) "
            "VALUES ('A', $1, '/v1/currency/add', 200, '{}', $2)",
            {"k" + std::to_string(age), kNow - age});
    }
    using V = std::vector<std::string>;
    // Three keys fit into two batches of two, so one sweep clears them, while the five sessions
    // need a second sweep.
    SweepCounts first = SweepExpired(*conn_, kNow, kKeySeconds, {2, 2});
    EXPECT_EQ(first.sessions, 4) << "two batches of two, the fifth expired one left over";
    EXPECT_EQ(first.idempotencyKeys, 3);
    EXPECT_EQ(Left("SELECT token_hash FROM sessions WHERE expires_at <= 1000000").size(), 1u);

    SweepCounts second = SweepExpired(*conn_, kNow, kKeySeconds, {2, 2});
    EXPECT_EQ(second.sessions, 1);
    EXPECT_EQ(second.idempotencyKeys, 0);
    EXPECT_EQ(Left("SELECT token_hash FROM sessions ORDER BY token_hash"), (V{"s1", "s60"}));
    EXPECT_EQ(Left("SELECT key FROM idempotency ORDER BY key"), (V{"k0", "k99"}));
}

TEST_P(SweeperTest, TheRunningServerSweepsOnItsOwn) {
    TitleSettings title = TestBackend::TestTitle();
    title.sweepSeconds = 0.02;
    TestBackend backend(db_, title);
    TestClient client(backend.Port());
    std::string stale = backend.Login(client, "dev-old");
    // The jump spans a whole token lifetime, so the first session runs out. The second login must
    // come after it to get a session that is still valid.
    backend.Now() += title.tokenLifetimeSeconds;
    std::string fresh = backend.Login(client, "dev-new");
    // The deadline uses real time because the backend's clock moves only when the test moves it.
    // It turns a sweep that never comes into a failed check instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (Left("SELECT token_hash FROM sessions").size() > 1 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(Left("SELECT token_hash FROM sessions").size(), 1u);
    EXPECT_EQ(client.Post(protocol::kInventoryPath, nlohmann::json::object(), fresh).status, 200);
    EXPECT_EQ(client.Post(protocol::kInventoryPath, nlohmann::json::object(), stale).Code(),
              "token_invalid")
        << "a swept session is gone, not merely expired";
}

INSTANTIATE_TEST_SUITE_P(Stores, SweeperTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

}  // namespace
}  // namespace aero::server
