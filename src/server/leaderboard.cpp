#include "server/leaderboard.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <tuple>

#include "server/refusal.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

constexpr int kLevels = kBoardLevels;
constexpr int kShift = kBoardShift;

// The whole read in one statement, so a board read costs one round trip: the caller's row (or
// a stand-in scoring -1, below everyone, for a caller who has not posted), the caller's position
// from one range sum per count level plus the ties ahead at the caller's own score, the board's
// size from the top level, and up to `side` rows on each side of the caller from the order index
// (each with its arrival in the position column, since a union promises no order), read from
// the order index alone.
// Within its level, the caller's bucket ranges up to the end of the bucket one level up; the
// top level sums every bucket above.
//
// The row limit is written into the statement, one of a few sizes the server picks, never a
// value of the request: PostgreSQL plans a prepared statement once for any parameter, and with
// an unknown limit it plans for a tenth of the board and hands the walk to parallel workers.
std::string WindowSql(std::int64_t side) {
    std::string position;
    for (int level = 0; level < kLevels; ++level) {
        std::string shift = std::to_string(kShift * level);
        std::string range = "bucket > (me.score >> " + shift + ")";
        if (level + 1 < kLevels) {
            range += " AND bucket < (((me.score >> " + std::to_string(kShift * (level + 1)) +
                     ") + 1) << " + std::to_string(kShift) + ")";
        }
        position +=
            "(SELECT COALESCE(SUM(n), 0) FROM board_counts WHERE statistic = $1 AND "
            "level = " +
            std::to_string(level) + " AND " + range + ") + ";
    }
    position +=
        "(SELECT COUNT(*) FROM board WHERE statistic = $1 AND neg_score = -me.score AND "
        "(reached, account_id) < (me.reached, $2))";
    std::string sideTemplate =
        "SELECT * FROM (SELECT {side}, b.account_id, -b.neg_score, a.display_name, "
        "a.country, b.reached, 0 FROM board b JOIN accounts a ON a.id = b.account_id "
        "WHERE b.statistic = $1 AND (b.neg_score, b.reached, b.account_id) {cmp} "
        "((SELECT -score FROM me), (SELECT reached FROM me), $2) ORDER BY "
        "b.neg_score{dir}, b.reached{dir}, b.account_id{dir} LIMIT {limit}) {name}";
    std::string limit = std::to_string(side);
    auto sideSql = [&](const char* which, const char* cmp, const char* dir, const char* name) {
        std::string out = sideTemplate;
        for (auto [tag, value] :
             {std::pair{"{side}", which}, std::pair{"{cmp}", cmp}, std::pair{"{dir}", dir},
              std::pair{"{name}", name}, std::pair{"{limit}", limit.c_str()}}) {
            for (std::size_t at = out.find(tag); at != std::string::npos; at = out.find(tag)) {
                out.replace(at, std::string_view(tag).size(), value);
            }
        }
        return out;
    };
    return "WITH me AS (SELECT COALESCE(b.score, -1) AS score, COALESCE(b.reached, 0) AS "
           "reached, a.display_name, a.country FROM (SELECT 1 AS one) o "
           "LEFT JOIN accounts a ON a.id = $2 "
           "LEFT JOIN board b ON b.statistic = $1 AND b.account_id = $2) "
           "SELECT 0 AS side, $2 AS account_id, me.score, me.display_name, me.country, " +
           position +
           " AS position, (SELECT COALESCE(SUM(n), 0) FROM board_counts WHERE statistic = $1 "
           "AND level = " +
           std::to_string(kLevels - 1) + ") AS total FROM me UNION ALL " +
           sideSql("-1", "<", " DESC", "ahead") + " UNION ALL " + sideSql("1", ">", "", "behind");
}

std::int64_t NextReached(Connection& db) {
    if (db.Kind() == Dialect::Postgres) {
        return db.Run("SELECT nextval('board_reached_seq')").Int(0, 0);
    }
    // SQLite has one writer at a time, so a counter row never becomes a queue.
    return db
        .Run(
            "UPDATE counters SET value = value + 1 WHERE name = 'board_reached' "
            "RETURNING value")
        .Int(0, 0);
}

void MoveCounts(Connection& db, const std::string& statistic, const std::int64_t* oldScore,
                std::int64_t newScore) {
    // Rows are locked in one global order (level, bucket), so two posts never deadlock.
    std::vector<std::tuple<std::int64_t, std::int64_t, std::int64_t>> changes;
    for (int level = 0; level < kLevels; ++level) {
        std::int64_t to = newScore >> (kShift * level);
        if (oldScore) {
            std::int64_t from = *oldScore >> (kShift * level);
            if (from == to) {
                continue;
            }
            changes.emplace_back(level, from, -1);
        }
        changes.emplace_back(level, to, 1);
    }
    std::sort(changes.begin(), changes.end());
    for (const auto& [level, bucket, delta] : changes) {
        db.Run(
            "INSERT INTO board_counts (statistic, level, bucket, n) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (statistic, level, bucket) DO UPDATE SET n = board_counts.n + excluded.n",
            {statistic, level, bucket, delta});
    }
}

std::int64_t PostOne(Connection& db, const std::string& statistic, const std::string& accountId,
                     std::int64_t value) {
    const char* select = db.Kind() == Dialect::Postgres
                             ? "SELECT score FROM board WHERE statistic = $1 AND account_id = $2 "
                               "FOR UPDATE"
                             : "SELECT score FROM board WHERE statistic = $1 AND account_id = $2";
    for (;;) {
        SqlResult current = db.Run(select, {statistic, accountId});
        std::int64_t reached = NextReached(db);
        if (!current.Empty()) {
            std::int64_t old = current.Int(0, 0);
            std::int64_t score = old + value;
            db.Run(
                "UPDATE board SET score = $3, neg_score = $4, reached = $5 "
                "WHERE statistic = $1 AND account_id = $2",
                {statistic, accountId, score, -score, reached});
            MoveCounts(db, statistic, &old, score);
            return score;
        }
        SqlResult inserted = db.Run(
            "INSERT INTO board (statistic, account_id, score, neg_score, reached) "
            "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (statistic, account_id) DO NOTHING "
            "RETURNING score",
            {statistic, accountId, value, -value, reached});
        if (!inserted.Empty()) {
            MoveCounts(db, statistic, nullptr, value);
            return value;
        }
        // The same account's first post raced another; read it again under its lock.
    }
}

struct Entry {
    std::string accountId;
    std::int64_t score;
    std::string displayName;
    std::string country;
    std::int64_t reached = 0;
};

/// Board order: the higher score, then the earlier arrival, then the smaller id comes first.
bool Ahead(const Entry& a, const Entry& b) {
    return std::tuple(-a.score, a.reached, a.accountId) <
           std::tuple(-b.score, b.reached, b.accountId);
}

// The caller, where the caller stands, and the nearest rows ahead (nearest first) and behind.
struct Window {
    BoardPosition me;
    Entry self;
    std::vector<Entry> ahead;
    std::vector<Entry> behind;
};

// At least `rows` rows on each side: exactly that many up to 31, then 63, 127, ... 1023, so a
// connection prepares only a few shapes of the statement.
Window ReadWindow(Connection& db, const std::string& statistic, const std::string& accountId,
                  std::int64_t rows) {
    static constexpr std::int64_t kExact = 32;
    static constexpr int kShapes = kExact + 5;
    static const auto kSql = [] {
        std::array<std::string, kShapes> sql;
        for (int k = 0; k < kShapes; ++k) {
            sql[k] = WindowSql(k < kExact ? k : (kExact << (k - kExact + 1)) - 1);
        }
        return sql;
    }();
    std::size_t size = static_cast<std::size_t>(std::max<std::int64_t>(rows, 0));
    if (rows >= kExact) {
        size = kExact;
        while (size < kShapes && (kExact << (size - kExact + 1)) - 1 < rows) {
            ++size;
        }
    }
    if (size >= kShapes) {
        throw std::invalid_argument("a board window of " + std::to_string(rows) + " rows a side");
    }
    SqlResult r = db.Run(kSql[size], {statistic, accountId});
    Window w;
    for (std::size_t i = 0; i < r.Size(); ++i) {
        Entry e{r.Text(i, 1), r.Int(i, 2), r.Text(i, 3), r.Text(i, 4)};
        std::int64_t which = r.Int(i, 0);
        if (which == 0) {
            w.me.onBoard = e.score >= 0;
            w.me.position = r.Int(i, 5);
            w.me.total = r.Int(i, 6);
            e.score = std::max<std::int64_t>(e.score, 0);
            w.self = std::move(e);
        } else {
            e.reached = r.Int(i, 5);
            (which < 0 ? w.ahead : w.behind).push_back(std::move(e));
        }
    }
    std::sort(w.ahead.begin(), w.ahead.end(),
              [](const Entry& a, const Entry& b) { return Ahead(b, a); });
    std::sort(w.behind.begin(), w.behind.end(), Ahead);
    return w;
}

}  // namespace

protocol::StatisticsAnswer UpdateStatistics(Connection& db, const TitleSettings& title,
                                            const std::string& accountId,
                                            const protocol::StatisticsRequest& request) {
    if (request.statistics.empty() || request.statistics.size() > 10) {
        throw Refusal(ErrorCode::BadRequest, "Send 1 to 10 statistic updates.");
    }
    protocol::StatisticsAnswer answer;
    for (const protocol::StatisticUpdate& update : request.statistics) {
        if (update.statisticName != title.statistic) {
            throw Refusal(ErrorCode::UnknownStatistic,
                          "Unknown statistic \"" + update.statisticName + "\".");
        }
        if (update.value < 0 || update.value > title.statisticPostCap) {
            throw Refusal(
                ErrorCode::ValueInvalid,
                "The value must be between 0 and " + std::to_string(title.statisticPostCap) + ".");
        }
        answer.statistics.push_back(
            {update.statisticName, PostOne(db, update.statisticName, accountId, update.value)});
    }
    return answer;
}

BoardPosition FindPosition(Connection& db, const std::string& statistic,
                           const std::string& accountId) {
    return ReadWindow(db, statistic, accountId, 0).me;
}

protocol::LeaderboardAnswer AroundPlayer(Connection& db, const TitleSettings& title,
                                         const std::string& accountId,
                                         const protocol::LeaderboardRequest& request) {
    if (request.statisticName != title.statistic) {
        throw Refusal(ErrorCode::UnknownStatistic,
                      "Unknown statistic \"" + request.statisticName + "\".");
    }
    if (request.maxResults < 1 || request.maxResults > title.maxLeaderboardRows) {
        throw Refusal(ErrorCode::BadRequest, "maxResults must be between 1 and " +
                                                 std::to_string(title.maxLeaderboardRows) + ".");
    }
    // Up to maxResults - 1 rows on each side covers the window wherever the clipping puts it.
    Window w = ReadWindow(db, request.statisticName, accountId, request.maxResults - 1);
    const BoardPosition& me = w.me;
    std::int64_t rows = me.total + (me.onBoard ? 0 : 1);
    std::int64_t want = std::min<std::int64_t>(request.maxResults, rows);
    std::int64_t start = std::clamp<std::int64_t>(me.position - (want - 1) / 2, 0, rows - want);
    std::size_t above = static_cast<std::size_t>(me.position - start);
    std::size_t below = static_cast<std::size_t>(want) - above - 1;
    std::vector<Entry> before(w.ahead.begin(), w.ahead.begin() + std::min(above, w.ahead.size()));
    std::vector<Entry> after(w.behind.begin(), w.behind.begin() + std::min(below, w.behind.size()));
    const Entry& self = w.self;
    std::reverse(before.begin(), before.end());
    protocol::LeaderboardAnswer answer;
    std::int64_t position = me.position - static_cast<std::int64_t>(before.size());
    auto add = [&](const Entry& e) {
        protocol::LeaderboardEntry entry;
        entry.accountId = e.accountId;
        entry.position = position++;
        entry.statValue = e.score;
        entry.profile.displayName = e.displayName;
        if (!e.country.empty()) {
            entry.profile.locations.push_back({e.country});
        }
        answer.entries.push_back(std::move(entry));
    };
    for (const Entry& e : before) {
        add(e);
    }
    add(self);
    for (const Entry& e : after) {
        add(e);
    }
    return answer;
}

}  // namespace aero::server
