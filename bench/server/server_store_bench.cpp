// Seeds a board of N players on a store, then measures the around-player read and purchase
// throughput. Usage:
//   bench_server_store --db URL [--players N] [--wallets N] [--tokens FILE] [--reads-only]
// --tokens writes session tokens of seeded players, one a line, for the HTTP benchmark.
// --reads-only measures the around-player read again on a database seeded before with the same
// --players, so one seeding serves several runs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "server/economy.h"
#include "server/leaderboard.h"
#include "server/schema.h"
#include "server/secrets.h"

using namespace aero::server;
using Clock = std::chrono::steady_clock;

namespace {

// Both forms name their column i, which the callers' select lists rely on. For n = 3 each yields
// 1, 2, 3; for n = 0 the recursive form still yields its first row, 1, while generate_series
// yields none.
std::string Series(Dialect d, long n) {
    // Rows i = 1..n of a generated series, as "SELECT i FROM (...)".
    return d == Dialect::Postgres
               ? "SELECT i FROM generate_series(1, " + std::to_string(n) + ") AS s(i)"
               : "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < " +
                     std::to_string(n) + ") SELECT i FROM s";
}

// Must spell an id exactly as AccountId does, since the seeded rows are looked up by it later: i =
// 255 becomes 00000000000000FF in both.
std::string Hex16(Dialect d) {
    return d == Dialect::Postgres ? "lpad(upper(to_hex(i)), 16, '0')" : "printf('%016X', i)";
}

// Fills the tables inside one transaction, letting the database generate the bulk rows. Accounts
// and board cover 1..players; balances and ledger cover 1..wallets, so the caller keeps wallets no
// larger than players.
void Seed(Connection& db, long players, long wallets) {
    Dialect d = db.Kind();
    Transaction tx(db, true);
    db.Script(
        "INSERT INTO accounts (id, custom_id, display_name, country, created_at) "
        "SELECT " +
        Hex16(d) + ", 'bench-' || i, 'Pilot ' || i, 'FR', 0 FROM (" + Series(d, players) + ") q");
    // Scores spread over 0..999999 with ties; reached in seeding order.
    std::string i64 = d == Dialect::Postgres ? "i::bigint" : "i";
    // 7919 shares no factor with 1000000, so a score first repeats after a million rows: i = 1 and
    // i = 1000001 both get 7919. The bigint cast matters on Postgres, where i is a 32-bit integer
    // and the product would overflow from i = 271182 on.
    db.Script(
        "INSERT INTO board (statistic, account_id, score, neg_score, reached, display_name, "
        "country) SELECT 'XP', " +
        Hex16(d) + ", (" + i64 + " * 7919) % 1000000, -((" + i64 +
        " * 7919) % 1000000), i, 'Pilot ' || i, 'FR' "
        "FROM (" +
        Series(d, players) + ") q");
    // The counts are grouped from the board rows, so this must follow the board insert. Level 0
    // shifts by nothing and counts single scores; each further level drops kBoardShift more low
    // bits and so counts wider ranges.
    for (int level = 0; level < kBoardLevels; ++level) {
        std::string shift = std::to_string(level * kBoardShift);
        db.Script("INSERT INTO board_counts (statistic, level, bucket, n) SELECT 'XP', " +
                  std::to_string(level) + ", score >> " + shift +
                  ", COUNT(*) FROM board WHERE statistic = 'XP' GROUP BY score >> " + shift);
    }
    db.Script("INSERT INTO balances (account_id, currency, amount) SELECT " + Hex16(d) +
              ", 'CN', 1000000000 FROM (" + Series(d, wallets) + ") q");
    // The ledger line carries the same amount as the balance above, so each wallet's history adds
    // up to what it holds.
    db.Script(
        "INSERT INTO ledger (account_id, currency, delta, balance_after, reason, "
        "created_at) SELECT " +
        Hex16(d) +
        ", 'CN', 1000000000, 1000000000, 'seed', 0 "
        "FROM (" +
        Series(d, wallets) + ") q");
    // The rows above used reached values 1..players directly, so the source of new values is moved
    // up to players; otherwise later scores would be given places already taken.
    if (d == Dialect::Postgres) {
        db.Script("SELECT setval('board_reached_seq', " + std::to_string(players) + ")");
    } else {
        db.Run("UPDATE counters SET value = $1 WHERE name = 'board_reached'",
               {std::int64_t{players}});
    }
    // 200 items, so a wallet buys many before it owns them all.
    for (int k = 0; k < 200; ++k) {
        db.Run(
            "INSERT INTO catalog_items (catalog, item_id, position, display_name, description, "
            "prices) VALUES ('Shop', $1, $2, 'Item', '', '{\"CN\":1}')",
            {"Item_" + std::to_string(k), std::int64_t{k}});
    }
    tx.Commit();
    // Refreshes the planner's statistics once the rows are committed, so that the measured queries
    // are planned for full tables rather than empty ones.
    db.Script("ANALYZE");
}

// Sixteen digits and the terminating null fill the 17 bytes exactly.
std::string AccountId(long i) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016lX", i);
    return buf;
}

// Sorts v in place and takes the element at the rounded-down rank: for 20000 samples and q = 0.99,
// 0.99 * 19999 = 19799.01 gives index 19799. v must not be empty, as size() - 1 would wrap.
double Percentile(std::vector<double>& v, double q) {
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(q * (v.size() - 1))];
}

}  // namespace

// Runs the phases in order on one store: seeding, reads, purchases, then session tokens. Returns 2
// without a URL and 1 when a read comes back with the wrong number of rows.
int main(int argc, char** argv) {
    std::string url;
    long players = 1'000'000;
    long wallets = 100'000;
    std::string tokensFile;
    bool readsOnly = false;
    for (int i = 1; i < argc; ++i) {
        std::string flag = argv[i];
        if (flag == "--reads-only") {
            readsOnly = true;
            continue;
        }
        // Every flag but --reads-only takes the next argument as its value, so a last flag without
        // one ends the parsing and is ignored.
        if (i + 1 >= argc) {
            break;
        }
        if (flag == "--db")
            url = argv[i + 1];
        if (flag == "--players")
            players = std::stol(argv[i + 1]);
        if (flag == "--wallets")
            wallets = std::stol(argv[i + 1]);
        if (flag == "--tokens")
            tokensFile = argv[i + 1];
        ++i;
    }
    if (url.empty()) {
        std::fprintf(stderr, "usage: %s --db URL [--players N] [--wallets N] [--tokens FILE]\n",
                     argv[0]);
        return 2;
    }
    InitSecrets();
    auto store = OpenStore(url);
    auto db = store->Open();
    Migrate(*db);
    if (!readsOnly) {
        auto t0 = Clock::now();
        Seed(*db, players, std::min(wallets, players));
        std::printf("seeded %ld players, %ld wallets on %s in %.1f s\n", players, wallets,
                    store->Describe().c_str(),
                    std::chrono::duration<double>(Clock::now() - t0).count());
    }

    TitleSettings title;
    title.currencies["CN"].grantCap = 1000;
    // The fixed seed makes runs with the same --players read the same accounts in the same order,
    // which keeps their timings comparable.
    std::mt19937 rng(1);
    std::vector<double> micros;
    for (int k = 0; k < 20000; ++k) {
        std::string id = AccountId(1 + static_cast<long>(rng() % players));
        // As the service reads it: one statement, outside any transaction.
        auto start = Clock::now();
        auto answer = AroundPlayer(*db, title, id, {"XP", 10});
        micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
        // A window of any other size stops the run, so the percentiles describe full ten-row reads
        // only.
        if (answer.entries.size() != 10) {
            std::fprintf(stderr, "window of %zu rows\n", answer.entries.size());
            return 1;
        }
    }
    std::printf("around-player (10 rows) over %ld players: p50 %.3f ms, p99 %.3f ms\n", players,
                Percentile(micros, 0.5) / 1000, Percentile(micros, 0.99) / 1000);
    // Leaving here keeps the seeded wallets untouched for the next run; it also means that
    // --tokens writes nothing in this mode.
    if (readsOnly) {
        return 0;
    }

    // Both rounds buy from the same wallets, so the round of 64 starts with the items the round of
    // 16 bought already owned.
    for (int clients : {16, 64}) {
        std::atomic<long> done{0}, refused{0};
        // The deadline is set before the threads start, so the time they take to open their
        // connections counts against the five seconds.
        auto until = Clock::now() + std::chrono::seconds(5);
        std::vector<std::thread> threads;
        for (int c = 0; c < clients; ++c) {
            // c is copied because the loop changes it while the threads run; the rest is shared by
            // reference and outlives them through the join below.
            threads.emplace_back([&, c] {
                auto conn = store->Open();
                // Seeds run from 1600 to 1615 in the first round and from 6400 to 6463 in the
                // second, so no two threads draw from the same seed.
                std::mt19937 r(c + clients * 100);
                while (Clock::now() < until) {
                    std::string id = AccountId(1 + static_cast<long>(r() % wallets));
                    aero::protocol::PurchaseRequest req{"Item_" + std::to_string(r() % 200), 1,
                                                        "CN", ""};
                    // A retryable failure starts over with a fresh transaction. After the fifth
                    // one the purchase is dropped and enters neither count.
                    for (int attempt = 0; attempt < 5; ++attempt) {
                        try {
                            Transaction tx(*conn, true);
                            Purchase(*conn, title, id, req, 0);
                            tx.Commit();
                            ++done;
                        } catch (const StoreError& e) {
                            if (e.Retryable())
                                continue;
                            throw;
                        } catch (const std::exception&) {
                            ++refused;  // already owned
                        }
                        break;
                    }
                }
            });
        }
        for (auto& t : threads)
            t.join();
        std::printf("purchases over %ld wallets, %d clients: %.0f /s (%ld already owned)\n",
                    wallets, clients, done / 5.0, refused.load());
    }

    if (!tokensFile.empty()) {
        std::ofstream out(tokensFile);
        Transaction tx(*db, true);
        // The database gets only the hash, the file the token itself. The step of 197 spreads the
        // sessions over the board: with 1000000 players, i = 1 gives account 198 and i = 5000
        // gives 985001, all distinct.
        for (long i = 1; i <= 5000; ++i) {
            std::string token = NewSessionToken();
            db->Run("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, $2, $3)",
                    {HashToken(token), AccountId(1 + (i * 197) % players), std::int64_t{1} << 40});
            out << token << "\n";
        }
        tx.Commit();
    }
    return 0;
}
