#include "server/schema.h"

#include <algorithm>

namespace aero::server {

namespace {

// Scores order by a descending key: neg_score is the negated score, so one ascending index
// (and row-value comparisons) walks the board from the leader down.
const char* kAccountsAndBoard = R"sql(
CREATE TABLE accounts (
    id TEXT PRIMARY KEY,
    custom_id TEXT NOT NULL UNIQUE,
    display_name TEXT,
    country TEXT,
    username TEXT UNIQUE,
    email TEXT,
    password_hash TEXT,
    created_at BIGINT NOT NULL
);
CREATE TABLE sessions (
    token_hash TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id),
    expires_at BIGINT NOT NULL
);
CREATE TABLE balances (
    account_id TEXT NOT NULL REFERENCES accounts(id),
    currency TEXT NOT NULL,
    amount BIGINT NOT NULL CHECK (amount >= 0),
    PRIMARY KEY (account_id, currency)
);
CREATE TABLE ledger (
    id {id},
    account_id TEXT NOT NULL REFERENCES accounts(id),
    currency TEXT NOT NULL,
    delta BIGINT NOT NULL,
    balance_after BIGINT NOT NULL,
    reason TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX ledger_by_account ON ledger (account_id, currency);
CREATE TABLE catalog_items (
    catalog TEXT NOT NULL,
    item_id TEXT NOT NULL,
    position BIGINT NOT NULL,
    display_name TEXT NOT NULL,
    description TEXT NOT NULL,
    prices TEXT NOT NULL,
    PRIMARY KEY (catalog, item_id)
);
CREATE TABLE inventory (
    instance_id TEXT PRIMARY KEY,
    account_id TEXT NOT NULL REFERENCES accounts(id),
    item_id TEXT NOT NULL,
    catalog TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    UNIQUE (account_id, item_id)
);
CREATE TABLE board (
    statistic TEXT NOT NULL,
    account_id TEXT NOT NULL REFERENCES accounts(id),
    score BIGINT NOT NULL,
    neg_score BIGINT NOT NULL,
    reached BIGINT NOT NULL,
    PRIMARY KEY (statistic, account_id)
);
CREATE INDEX board_order ON board (statistic, neg_score, reached, account_id);
CREATE TABLE board_counts (
    statistic TEXT NOT NULL,
    level BIGINT NOT NULL,
    bucket BIGINT NOT NULL,
    n BIGINT NOT NULL,
    PRIMARY KEY (statistic, level, bucket)
);
CREATE TABLE counters (
    name TEXT PRIMARY KEY,
    value BIGINT NOT NULL
);
INSERT INTO counters (name, value) VALUES ('board_reached', 0);
{pg:CREATE SEQUENCE board_reached_seq;}
CREATE TABLE idempotency (
    account_id TEXT NOT NULL,
    key TEXT NOT NULL,
    operation TEXT NOT NULL,
    status BIGINT NOT NULL,
    body TEXT NOT NULL,
    created_at BIGINT NOT NULL,
    PRIMARY KEY (account_id, key)
);
)sql";

const char* kSessionExpiry = R"sql(
CREATE INDEX sessions_by_expiry ON sessions (expires_at);
CREATE INDEX idempotency_by_age ON idempotency (created_at);
)sql";

// Position sums read the counts from the index alone where the engine can.
const char* kCountsCovered = R"sql(
CREATE INDEX board_counts_sums ON board_counts (statistic, level, bucket{pg:) INCLUDE (n}{sqlite:, n});
)sql";

// A store transaction is credited once, whichever account or store name a replay claims: the
// key is the signed transaction id alone. Ad coins are counted per account and UTC day.
const char* kReceiptsAndAdRewards = R"sql(
CREATE TABLE store_receipts (
    transaction_id TEXT PRIMARY KEY,
    store TEXT NOT NULL,
    product_id TEXT NOT NULL,
    account_id TEXT NOT NULL REFERENCES accounts(id),
    amount BIGINT NOT NULL,
    purchased_at BIGINT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE TABLE ad_rewards (
    account_id TEXT NOT NULL REFERENCES accounts(id),
    day BIGINT NOT NULL,
    coins BIGINT NOT NULL,
    PRIMARY KEY (account_id, day)
);
)sql";

// Each board row carries its account's display name and country, and the order index covers
// them: the rows of a window are then read from the index alone, with no account looked up for
// each. The copies change in the same transaction as the account (see CopyProfileToBoard).
const char* kBoardProfiles = R"sql(
ALTER TABLE board ADD COLUMN display_name TEXT;
ALTER TABLE board ADD COLUMN country TEXT;
UPDATE board SET (display_name, country) =
    (SELECT a.display_name, a.country FROM accounts a WHERE a.id = board.account_id);
CREATE INDEX board_window ON board (statistic, neg_score, reached, account_id{pg:) INCLUDE (display_name, country}{sqlite:, display_name, country});
DROP INDEX board_order;
)sql";

}  // namespace

const std::vector<Migration>& SchemaMigrations() {
    static const std::vector<Migration> kMigrations = {
        {1, kAccountsAndBoard},     {2, kSessionExpiry}, {3, kCountsCovered},
        {4, kReceiptsAndAdRewards}, {5, kBoardProfiles},
    };
    return kMigrations;
}

std::string ForDialect(const std::string& sql, Dialect dialect) {
    std::string out = sql;
    auto replace = [&out](const std::string& from, const std::string& to) {
        for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at)) {
            out.replace(at, from.size(), to);
            at += to.size();
        }
    };
    replace("{id}", dialect == Dialect::Sqlite ? "INTEGER PRIMARY KEY AUTOINCREMENT"
                                               : "BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY");
    for (auto [tag, wanted] : {std::pair{std::string("{pg:"), Dialect::Postgres},
                               std::pair{std::string("{sqlite:"), Dialect::Sqlite}}) {
        for (std::size_t at = out.find(tag); at != std::string::npos; at = out.find(tag, at)) {
            std::size_t end = out.find('}', at);
            std::string body = out.substr(at + tag.size(), end - at - tag.size());
            std::string kept = dialect == wanted ? body : "";
            out.replace(at, end - at + 1, kept);
            at += kept.size();
        }
    }
    return out;
}

int SchemaVersion(Connection& connection) {
    connection.Script("CREATE TABLE IF NOT EXISTS schema_version (version BIGINT NOT NULL)");
    SqlResult r = connection.Run("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    return static_cast<int>(r.Int(0, 0));
}

void Migrate(Connection& connection, const std::vector<Migration>& migrations) {
    int newest = 0;
    for (const Migration& m : migrations) {
        newest = std::max(newest, m.version);
    }
    for (const Migration& m : migrations) {
        Transaction tx(connection, true);
        if (connection.Kind() == Dialect::Postgres) {
            // Servers starting together take turns; the lock ends with the transaction.
            connection.Run("SELECT pg_advisory_xact_lock(7351001)");
        }
        int version = SchemaVersion(connection);
        if (version > newest) {
            throw StoreError("the database's schema is at version " + std::to_string(version) +
                                 ", newer than this server knows (" + std::to_string(newest) + ")",
                             false);
        }
        if (version >= m.version) {
            continue;
        }
        connection.Script(ForDialect(m.sql, connection.Kind()));
        connection.Run("INSERT INTO schema_version (version) VALUES ($1)",
                       {std::int64_t{m.version}});
        tx.Commit();
    }
}

}  // namespace aero::server
