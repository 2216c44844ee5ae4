#include "server/leaderboard.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

#include "server/refusal.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

constexpr int kLevels = kBoardLevels;
constexpr int kShift = kBoardShift;

// One scalar sum per level: the buckets above the caller's within the caller's bucket of the
// level above ($2 + 2L is the caller's bucket, $3 + 2L the end of that range), and at the top
// level every bucket above (its end is the largest integer); then the ties ahead at the caller's
// own score.
std::string PositionSql() {
    std::string sql = "SELECT ";
    for (int level = 0; level < kLevels; ++level) {
        std::string from = "$" + std::to_string(2 + 2 * level);
        std::string to = "$" + std::to_string(3 + 2 * level);
        sql += "(SELECT COALESCE(SUM(n), 0) FROM board_counts WHERE statistic = $1 AND level = " +
               std::to_string(level) + " AND bucket > " + from + " AND bucket < " + to + "), ";
    }
    std::string tie = std::to_string(2 + 2 * kLevels);
    sql += "(SELECT COUNT(*) FROM board WHERE statistic = $1 AND neg_score = $" + tie +
           " AND (reached, account_id) < ($" + std::to_string(3 + 2 * kLevels) + ", $" +
           std::to_string(4 + 2 * kLevels) + "))";
    return sql;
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
};

std::vector<Entry> Rows(const SqlResult& r) {
    std::vector<Entry> rows;
    for (std::size_t i = 0; i < r.Size(); ++i) {
        rows.push_back({r.Text(i, 0), r.Int(i, 1), r.Text(i, 2), r.Text(i, 3)});
    }
    return rows;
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
    BoardPosition result;
    result.total = db.Run(
                         "SELECT COALESCE(SUM(n), 0) FROM board_counts "
                         "WHERE statistic = $1 AND level = 2",
                         {statistic})
                       .Int(0, 0);
    SqlResult me =
        db.Run("SELECT score, reached FROM board WHERE statistic = $1 AND account_id = $2",
               {statistic, accountId});
    if (me.Empty()) {
        result.position = result.total;
        return result;
    }
    std::int64_t score = me.Int(0, 0);
    std::int64_t reached = me.Int(0, 1);
    static const std::string kPositionSql = PositionSql();
    std::vector<SqlParam> params;
    params.reserve(4 + 2 * kLevels);
    params.emplace_back(std::in_place_type<std::string>, statistic);
    for (int level = 0; level < kLevels; ++level) {
        params.push_back(score >> (kShift * level));
        params.push_back(level + 1 < kLevels ? ((score >> (kShift * (level + 1))) + 1) << kShift
                                             : std::numeric_limits<std::int64_t>::max());
    }
    params.push_back(-score);
    params.push_back(reached);
    params.push_back(accountId);
    SqlResult ahead = db.Run(kPositionSql, params);
    result.onBoard = true;
    result.position = 0;
    for (int column = 0; column <= kLevels; ++column) {
        result.position += ahead.Int(0, column);
    }
    return result;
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
    const std::string& statistic = request.statisticName;
    BoardPosition me = FindPosition(db, statistic, accountId);
    std::int64_t rows = me.total + (me.onBoard ? 0 : 1);
    std::int64_t want = std::min<std::int64_t>(request.maxResults, rows);
    std::int64_t start = std::clamp<std::int64_t>(me.position - (want - 1) / 2, 0, rows - want);
    std::int64_t above = me.position - start;
    std::int64_t below = want - above - 1;

    static constexpr const char* kColumns =
        "SELECT b.account_id, b.score, a.display_name, a.country, b.neg_score, b.reached "
        "FROM board b JOIN accounts a ON a.id = b.account_id ";
    std::vector<Entry> before;
    std::vector<Entry> after;
    Entry self{accountId, 0, "", ""};
    if (me.onBoard) {
        SqlResult mine =
            db.Run(std::string(kColumns) + "WHERE b.statistic = $1 AND b.account_id = $2",
                   {statistic, accountId});
        self = Rows(mine).front();
        SqlParam neg = mine.Int(0, 4);
        SqlParam reached = mine.Int(0, 5);
        if (above > 0) {
            before = Rows(db.Run(std::string(kColumns) +
                                     "WHERE b.statistic = $1 AND (b.neg_score, b.reached, "
                                     "b.account_id) < ($2, $3, $4) ORDER BY b.neg_score DESC, "
                                     "b.reached DESC, b.account_id DESC LIMIT $5",
                                 {statistic, neg, reached, accountId, above}));
        }
        if (below > 0) {
            after = Rows(db.Run(std::string(kColumns) +
                                    "WHERE b.statistic = $1 AND (b.neg_score, b.reached, "
                                    "b.account_id) > ($2, $3, $4) ORDER BY b.neg_score, "
                                    "b.reached, b.account_id LIMIT $5",
                                {statistic, neg, reached, accountId, below}));
        }
    } else {
        SqlResult account =
            db.Run("SELECT display_name, country FROM accounts WHERE id = $1", {accountId});
        if (!account.Empty()) {
            self.displayName = account.Text(0, 0);
            self.country = account.Text(0, 1);
        }
        if (above > 0) {
            before = Rows(db.Run(std::string(kColumns) +
                                     "WHERE b.statistic = $1 ORDER BY b.neg_score DESC, "
                                     "b.reached DESC, b.account_id DESC LIMIT $2",
                                 {statistic, above}));
        }
    }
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
