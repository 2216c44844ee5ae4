/*
 * Checks the behaviour that Store and Connection must show on both SQLite and PostgreSQL:
 * parameter binding, queued statements, transactions, error kinds and schema migrations. The
 * fixture opens one store and one connection and creates a small table, and tests open more
 * connections where they need an outside view or concurrent servers. The last test uses no fixture
 * and looks only at how store addresses are parsed and described.
 */
#include <gtest/gtest.h>

#include <thread>

#include "server/schema.h"
#include "server/test_store.h"

namespace aero::server {
namespace {

using testing::StoreKind;
using testing::TestDatabase;

// Built from plain pairs: GCC 12 warns falsely (-Warray-bounds) on brace-built Migration lists.
std::vector<Migration> Steps(std::initializer_list<std::pair<int, const char*>> steps) {
    std::vector<Migration> out;
    for (const auto& [version, sql] : steps) {
        Migration m;
        m.version = version;
        m.sql.assign(sql);
        out.push_back(std::move(m));
    }
    return out;
}

class StoreTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        AERO_SKIP_UNLESS_AVAILABLE(db_);
        store_ = db_.Open();
        conn_ = store_->Open();
        // The primary key on k is what the duplicate-key tests run into.
        conn_->Script("CREATE TABLE t (k TEXT PRIMARY KEY, v BIGINT, note TEXT)");
    }

    TestDatabase db_{GetParam()};
    std::unique_ptr<Store> store_;
    std::unique_ptr<Connection> conn_;
};

TEST_P(StoreTest, ParametersRoundTripAsTheirTypes) {
    // The quote and the SQL inside the text must be stored as plain data. The number is -(2^53 +
    // 1), which a double cannot hold, so a detour through floating point would change it. The
    // nullptr is stored as NULL.
    conn_->Run("INSERT INTO t (k, v, note) VALUES ($1, $2, $3)",
               {std::string("a'; DROP TABLE t; --"), std::int64_t{-9007199254740993}, nullptr});
    SqlResult r = conn_->Run("SELECT k, v, note, v + 1 FROM t WHERE k = $1",
                             {std::string("a'; DROP TABLE t; --")});
    ASSERT_EQ(r.Size(), 1u);
    EXPECT_EQ(r.Text(0, 0), "a'; DROP TABLE t; --");
    EXPECT_EQ(r.Int(0, 1), -9007199254740993);
    EXPECT_TRUE(r.IsNull(0, 2));
    EXPECT_EQ(r.Int(0, 3), -9007199254740992);
}

TEST_P(StoreTest, ParametersMayAppearOutOfOrder) {
    // Values go by parameter number and not by place in the text: $3 comes first here and still
    // takes the third value, "n".
    conn_->Run("INSERT INTO t (note, k, v) VALUES ($3, $1, $2)",
               {std::string("k"), std::int64_t{7}, std::string("n")});
    SqlResult r = conn_->Run("SELECT k, v, note FROM t");
    ASSERT_EQ(r.Size(), 1u);
    EXPECT_EQ(r.Text(0, 0), "k");
    EXPECT_EQ(r.Int(0, 1), 7);
    EXPECT_EQ(r.Text(0, 2), "n");
}

TEST_P(StoreTest, StatementsSentComeBackInOrderEachWithItsOwnFailure) {
    conn_->Run("INSERT INTO t (k, v) VALUES ('a', 1)");
    conn_->Send("SELECT v FROM t WHERE k = $1", {std::string("a")});
    // The key 'a' is already there, so this insert fails. The error must wait for its own Take and
    // must not stop the statements sent after it.
    conn_->Send("INSERT INTO t (k, v) VALUES ($1, $2)", {std::string("a"), std::int64_t{2}});
    conn_->Send("SELECT COUNT(*) FROM t WHERE v >= $1", {std::int64_t{0}});
    // A statement run meanwhile keeps the rows still coming and runs after what was sent.
    conn_->Run("INSERT INTO t (k, v) VALUES ('b', 5)");
    // Sent after the insert of 'b', so this count sees two rows where the one before it sees one.
    conn_->Send("SELECT COUNT(*) FROM t WHERE v >= $1", {std::int64_t{0}});
    EXPECT_EQ(conn_->Take().Int(0, 0), 1);
    try {
        conn_->Take();
        // This records the failure without leaving the test, so the remaining results are still
        // taken in turn.
        ADD_FAILURE() << "the duplicate key was taken";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.UniqueViolation()) << e.what();
    }
    EXPECT_EQ(conn_->Take().Int(0, 0), 1);
    EXPECT_EQ(conn_->Take().Int(0, 0), 2);
    // With every sent statement taken, one more Take is a mistake in the caller and throws
    // logic_error rather than StoreError.
    EXPECT_THROW(conn_->Take(), std::logic_error);
    EXPECT_EQ(conn_->Run("SELECT COUNT(*) FROM t").Int(0, 0), 2);
}

TEST_P(StoreTest, TransactionsCommitOrRollBack) {
    {
        Transaction tx(*conn_, true);
        conn_->Run("INSERT INTO t (k, v) VALUES ('kept', 1)");
        tx.Commit();
    }
    {
        // Leaving the scope without Commit rolls the insert back.
        Transaction tx(*conn_, true);
        conn_->Run("INSERT INTO t (k, v) VALUES ('dropped', 1)");
    }
    SqlResult r = conn_->Run("SELECT k FROM t ORDER BY k");
    ASSERT_EQ(r.Size(), 1u);
    EXPECT_EQ(r.Text(0, 0), "kept");
    // Another connection sees only what was committed.
    EXPECT_EQ(store_->Open()->Run("SELECT COUNT(*) FROM t").Int(0, 0), 1);
}

TEST_P(StoreTest, UniqueViolationIsReportedAsSuch) {
    conn_->Run("INSERT INTO t (k, v) VALUES ('x', 1)");
    try {
        conn_->Run("INSERT INTO t (k, v) VALUES ('x', 2)");
        FAIL() << "the duplicate key was accepted";
    } catch (const StoreError& e) {
        EXPECT_TRUE(e.UniqueViolation()) << e.what();
        // Repeating the insert would hit the same key again, so it must not be reported as worth a
        // retry.
        EXPECT_FALSE(e.Retryable()) << e.what();
    }
    // A statement that failed leaves its prepared form usable.
    conn_->Run("INSERT INTO t (k, v) VALUES ('x', 2) ON CONFLICT (k) DO NOTHING");
    // The value is still 1, so neither the failed insert nor the skipped one changed the row.
    EXPECT_EQ(conn_->Run("SELECT v FROM t WHERE k = 'x'").Int(0, 0), 1);
}

TEST_P(StoreTest, BadSqlThrowsStoreError) {
    EXPECT_THROW(conn_->Run("SELEC nothing"), StoreError);
    // The fixture has already created t.
    EXPECT_THROW(conn_->Script("CREATE TABLE t (k TEXT)"), StoreError);
}

TEST_P(StoreTest, MigrationsRunOnceInOrderAndRefuseANewerDatabase) {
    std::vector<Migration> steps = Steps({
        {1, "CREATE TABLE m1 (x BIGINT)"},
        {2, "INSERT INTO m1 (x) VALUES (2)"},
    });
    Migrate(*conn_, steps);
    // The second run must do nothing: repeating step 1 would fail on the existing table, and
    // repeating step 2 would add a second row.
    Migrate(*conn_, steps);
    EXPECT_EQ(SchemaVersion(*conn_), 2);
    EXPECT_EQ(conn_->Run("SELECT COUNT(*) FROM m1").Int(0, 0), 1);
    steps = Steps({
        {1, "CREATE TABLE m1 (x BIGINT)"},
        {2, "INSERT INTO m1 (x) VALUES (2)"},
        {3, "INSERT INTO m1 (x) VALUES (3)"},
    });
    Migrate(*conn_, steps);
    // 2 + 3 = 5 shows that only step 3 ran this time, since a repeat of step 2 would make it 7.
    EXPECT_EQ(conn_->Run("SELECT SUM(x) FROM m1").Int(0, 0), 5);
    steps.pop_back();  // the database is at 3, the server knows 2
    EXPECT_THROW(Migrate(*conn_, steps), StoreError);
}

TEST_P(StoreTest, AFailedMigrationLeavesTheVersionBefore) {
    // Step 2 creates m2 and then fails on m1, which step 1 made. The whole step has to be undone,
    // so the version stays at 1 and m2 does not exist.
    std::vector<Migration> steps = Steps({
        {1, "CREATE TABLE m1 (x BIGINT)"},
        {2, "CREATE TABLE m2 (x BIGINT); CREATE TABLE m1 (x BIGINT)"},
    });
    EXPECT_THROW(Migrate(*conn_, steps), StoreError);
    EXPECT_EQ(SchemaVersion(*conn_), 1);
    EXPECT_THROW(conn_->Run("SELECT COUNT(*) FROM m2"), StoreError);
}

TEST_P(StoreTest, ServersStartingTogetherMigrateOnce) {
    std::vector<std::thread> threads;
    std::atomic<int> failures{0};
    for (int i = 0; i < 4; ++i) {
        // Each thread opens its own connection, as separate servers would. Failures are counted in
        // an atomic and checked after the join.
        threads.emplace_back([&] {
            try {
                Migrate(*store_->Open());
            } catch (const StoreError&) {
                ++failures;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(SchemaVersion(*conn_), SchemaMigrations().back().version);
    // There is one row for each migration, so no step was recorded twice or left out.
    EXPECT_EQ(conn_->Run("SELECT COUNT(*) FROM schema_version").Int(0, 0),
              static_cast<std::int64_t>(SchemaMigrations().size()));
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

TEST(OpenStore, RefusesUnknownSchemesAndHidesPasswords) {
    EXPECT_THROW(OpenStore("mysql://x"), std::invalid_argument);
    EXPECT_THROW(OpenStore("sqlite:"), std::invalid_argument);
    // Only Describe is called and no connection is opened, so the host need not exist. The
    // password is masked both in the user part and as a query parameter, while the rest of the
    // address stays readable.
    EXPECT_EQ(OpenStore("postgresql://u:secret@h:5/db")->Describe(), "postgresql://u:***@h:5/db");
    EXPECT_EQ(OpenStore("postgresql://h/db?password=secret")->Describe(),
              "postgresql://h/db?password=***");
}

}  // namespace
}  // namespace aero::server
