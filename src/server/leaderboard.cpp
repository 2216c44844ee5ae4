#include "server/leaderboard.h"

#include <algorithm>
#include <array>
#include <span>
#include <tuple>

#include "server/accounts.h"
#include "server/refusal.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

constexpr int kLevels = kBoardLevels;
constexpr int kShift = kBoardShift;

// On PostgreSQL, the entries ahead of the caller from the counts: within each level below the
// top, the caller's bucket sums whichever part of its parent bucket is nearer, the buckets above
// it or those below it, so a level reads at most half of its 64 rows; the part below counts
// what stands ahead as the parent's count (the own bucket one level up) less the buckets below
// and the own bucket. Each range holds its own bucket for that. A caller off the board (score
// -1) always sums upwards, and its top level sums every bucket.
std::string PostgresAheadSql() {
    const std::string half = std::to_string(1 << (kShift - 1));
    auto own = [](int level) { return "(me.score >> " + std::to_string(kShift * level) + ")"; };
    auto sumsBelow = [&](int level) {
        if (level < 0 || level + 1 >= kLevels) {
            return std::string("0");
        }
        return "CASE WHEN (" + own(level) + " & " + std::to_string((1 << kShift) - 1) + ") < " +
               half + " THEN 1 ELSE 0 END";
    };
    std::string ranges;
    for (int level = 0; level < kLevels; ++level) {
        std::string lo = own(level);
        std::string hi = "9223372036854775807";
        if (level + 1 < kLevels) {
            std::string parent = own(level + 1);
            std::string below = "(" + sumsBelow(level) + ") = 1";
            lo = "CASE WHEN " + below + " THEN " + parent + " << " + std::to_string(kShift) +
                 " ELSE " + own(level) + " END";
            hi = "CASE WHEN " + below + " THEN " + own(level) + " ELSE ((" + parent + " + 1) << " +
                 std::to_string(kShift) + ") - 1 END";
        }
        ranges += std::string(level > 0 ? ", " : "") + "(" + std::to_string(level) + ", " + lo +
                  ", " + hi + ", " + own(level) + ", " + sumsBelow(level) + ", " +
                  sumsBelow(level - 1) + ")";
    }
    return "SELECT COALESCE(SUM(CASE WHEN c.bucket > r.own THEN c.n WHEN c.bucket < r.own THEN "
           "-c.n ELSE c.n * (r.below_under - r.below) END), 0) AS ahead FROM (VALUES " +
           ranges +
           ") r(level, lo, hi, own, below, below_under) JOIN board_counts c ON c.statistic = $1 "
           "AND c.level = r.level AND c.bucket >= r.lo AND c.bucket <= r.hi";
}

// The whole read in one statement, so a board read costs one round trip: the caller (found by
// account id, or by session key while the session lasts: an unknown or expired session leaves
// no caller and no rows, and the answer says which), the caller's row (or a stand-in scoring
// -1, below everyone, for a caller who has not posted, whose name and country come from the
// account), the caller's position from one range sum per count level plus the ties ahead at the
// caller's own score, the board's size from the top level, and up to rows - 1 rows on each side
// of the caller (each with its arrival in the position column, since a union promises no
// order), of which ClipWindow keeps those the window shows. Within its level, the caller's
// bucket ranges up to the end of the bucket one level up; the top level sums every bucket above.
// Each side walks the order index, which holds each row's name and country, so a side touches
// nothing else.
//
// On PostgreSQL the level sums are one join of the ranges with the counts, and each side is a
// lateral walk from the caller: far fewer plan nodes to set up for each read than a subquery per
// level and per value. There the board's size is one sum for all the callers of the statement,
// and the clip is worked out beside the position, so each side walks and sends only the rows the
// window shows: half the rows of a window in the middle of the board. SQLite has neither lateral
// joins nor named columns of a VALUES list, and plans its subqueries cheaply. Parameters: $1 the
// statistic, $2 the account id or session key, $3 the window's rows, $4 the time a session must
// outlast.
std::string PositionSql(Dialect dialect) {
    const std::string ties =
        "(SELECT COUNT(*) FROM board WHERE statistic = $1 AND neg_score = -me.score AND "
        "(reached, account_id) < (me.reached, me.id))";
    auto levelEnd = [](int level) {
        return "(((me.score >> " + std::to_string(kShift * (level + 1)) + ") + 1) << " +
               std::to_string(kShift) + ")";
    };
    if (dialect == Dialect::Postgres) {
        // The board's size comes from the statement's one sum of the top level (board_total).
        std::string position = "SELECT me.*, CAST(s.ahead + " + ties +
                               " AS BIGINT) AS position, t.total FROM me CROSS JOIN board_total "
                               "t CROSS JOIN LATERAL (" +
                               PostgresAheadSql() + ") s";
        // How many rows the window shows (shown, the caller's included) and how many of them
        // stand ahead of the caller, as ClipWindow works them out, so each side walks only the
        // rows it shows. The board has the stand-in row of a caller off it too.
        std::string onBoard = "(i.total + CASE WHEN i.score >= 0 THEN 0 ELSE 1 END)";
        return "SELECT p.*, CASE WHEN p.id IS NULL THEN 0 ELSE p.position - GREATEST(LEAST("
               "p.position - (p.shown - 1) / 2, p.board_rows - p.shown), 0) END AS above FROM "
               "(SELECT i.*, LEAST(GREATEST(i.want, 1), " +
               onBoard + ") AS shown, " + onBoard + " AS board_rows FROM (" + position + ") i) p";
    }
    std::string position;
    for (int level = 0; level < kLevels; ++level) {
        std::string range = "bucket > (me.score >> " + std::to_string(kShift * level) + ")";
        if (level + 1 < kLevels) {
            range += " AND bucket < " + levelEnd(level);
        }
        position +=
            "(SELECT COALESCE(SUM(n), 0) FROM board_counts WHERE statistic = $1 AND "
            "level = " +
            std::to_string(level) + " AND " + range + ") + ";
    }
    return "SELECT me.*, CAST(" + position + ties +
           " AS BIGINT) AS position, CAST((SELECT COALESCE(SUM(n), 0) FROM board_counts "
           "WHERE statistic = $1 AND level = " +
           std::to_string(kLevels - 1) + ") AS BIGINT) AS total FROM me";
}

// One side of the window: ahead of the caller (walked upwards, tagged -1) or behind (1).
std::string SideSql(Dialect dialect, bool ahead) {
    std::string cmp = ahead ? "<" : ">";
    std::string dir = ahead ? " DESC" : "";
    std::string order = "ORDER BY neg_score" + dir + ", reached" + dir + ", account_id" + dir;
    std::string columns = std::string("SELECT ") +
                          (dialect == Dialect::Postgres ? "pos.k, " : "1, ") +
                          (ahead ? "-1" : "1") +
                          ", w.account_id, -w.neg_score, w.display_name, w.country, w.reached, "
                          "0, NULL FROM ";
    std::string walk =
        "SELECT neg_score, reached, account_id, display_name, country FROM board WHERE "
        "statistic = $1 AND (neg_score, reached, account_id) " +
        cmp;
    // No caller, no rows: a missing id would compare as unknown, not as the end of the board.
    if (dialect == Dialect::Postgres) {
        std::string rows = ahead ? "pos.above"
                                 : "CASE WHEN pos.id IS NULL THEN 0 ELSE pos.shown - 1 - "
                                   "pos.above END";
        return columns + "pos CROSS JOIN LATERAL (" + walk + " (-pos.score, pos.reached, pos.id) " +
               order + " LIMIT " + rows + ") w";
    }
    return columns + "(" + walk +
           " ((SELECT -score FROM me), (SELECT reached FROM me), (SELECT id FROM me)) " + order +
           " LIMIT (SELECT CASE WHEN id IS NULL THEN 0 ELSE $3 - 1 END FROM who)) w";
}

// On PostgreSQL one statement reads the windows of several callers: $2 and $3 are arrays of the
// callers' keys and window rows, and each caller's rows carry its place in them (k, from 1).
// Each lookup by key is a lateral one of at most one row, so the planner, which guesses a
// hundred callers, walks the index for each rather than hashing a whole table. SQLite reads one
// caller a statement: it has no round trip to save.
std::string WindowSql(Dialect dialect, bool bySession) {
    bool pg = dialect == Dialect::Postgres;
    std::string callers = pg ? "unnest(CAST($2 AS TEXT[]), CAST($3 AS BIGINT[])) WITH ORDINALITY "
                               "AS q(key, want, k)"
                             : "(SELECT $2 AS key, $3 AS want, 1 AS k) q";
    std::string session = pg ? "LEFT JOIN LATERAL (SELECT account_id, expires_at FROM sessions "
                               "WHERE token_hash = q.key LIMIT 1) s ON 1 = 1"
                             : "LEFT JOIN sessions s ON s.token_hash = q.key";
    std::string caller =
        bySession ? "SELECT q.k, q.want, CASE WHEN s.expires_at > $4 THEN s.account_id END AS id, "
                    "s.expires_at FROM " +
                        callers + " " + session
                  : "SELECT q.k, q.want, CAST(q.key AS TEXT) AS id, CAST(NULL AS BIGINT) AS "
                    "expires_at FROM " +
                        callers;
    auto fromAccount = [](const char* column) {
        return std::string("CASE WHEN b.account_id IS NULL THEN (SELECT ") + column +
               " FROM accounts WHERE id = who.id) ELSE b." + column + " END AS " + column;
    };
    std::string board = pg ? "LEFT JOIN LATERAL (SELECT account_id, score, reached, display_name, "
                             "country FROM board WHERE statistic = $1 AND account_id = who.id "
                             "LIMIT 1) b ON 1 = 1"
                           : "LEFT JOIN board b ON b.statistic = $1 AND b.account_id = who.id";
    // On PostgreSQL the position is worked out once, for the caller's row and both walks. SQLite
    // works it out once inlined, and kept in a table it costs more.
    std::string once = pg ? "MATERIALIZED" : "NOT MATERIALIZED";
    std::string total = pg ? "board_total AS MATERIALIZED (SELECT CAST(COALESCE(SUM(n), 0) AS "
                             "BIGINT) AS total FROM board_counts WHERE statistic = $1 AND level "
                             "= " +
                                 std::to_string(kLevels - 1) + "), "
                           : "";
    return "WITH " + total + "who AS (" + caller +
           "), me AS (SELECT who.k, who.want, who.id, who.expires_at, COALESCE(b.score, -1) AS "
           "score, COALESCE(b.reached, 0) AS reached, " +
           fromAccount("display_name") + ", " + fromAccount("country") + " FROM who " + board +
           "), pos AS " + once + " (" + PositionSql(dialect) +
           ") SELECT k, 0 AS side, id, score, display_name, country, position, total, "
           "expires_at FROM pos UNION ALL " +
           SideSql(dialect, true) + " UNION ALL " + SideSql(dialect, false);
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
        // The account's row stays locked until the post commits, so a change of name or country
        // either waits for the new row and copies itself into it, or is seen here.
        SqlResult profile = db.Run(db.Kind() == Dialect::Postgres
                                       ? "SELECT display_name, country FROM accounts WHERE id = $1 "
                                         "FOR SHARE"
                                       : "SELECT display_name, country FROM accounts WHERE id = $1",
                                   {accountId});
        auto cell = [&profile](std::size_t col) {
            return profile.Empty() || profile.IsNull(0, col) ? SqlParam{nullptr}
                                                             : SqlParam{profile.Text(0, col)};
        };
        SqlResult inserted = db.Run(
            "INSERT INTO board (statistic, account_id, score, neg_score, reached, display_name, "
            "country) VALUES ($1, $2, $3, $4, $5, $6, $7) ON CONFLICT (statistic, account_id) "
            "DO NOTHING RETURNING score",
            {statistic, accountId, value, -value, reached, cell(0), cell(1)});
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

// Who reads the board: an account, or a session whose account it is while it lasts; and how
// many rows.
struct Reader {
    std::string key;
    std::int64_t rows = 1;
};

// The caller, where the caller stands, and the rows of the window ahead (nearest first) and
// behind; for a session, whether it was found and when it ends.
struct Window {
    BoardPosition me;
    Entry self;
    std::vector<Entry> ahead;
    std::vector<Entry> behind;
    bool sessionFound = false;
    std::int64_t sessionEnds = 0;
};

// Centres `rows` rows on the caller, clipped at the top and bottom of the board (which has the
// caller's stand-in row too, for a caller off it), and keeps of each side, nearest first, the
// rows that window shows.
void ClipWindow(Window& w, std::int64_t rows) {
    std::int64_t boardRows = w.me.total + (w.me.onBoard ? 0 : 1);
    std::int64_t want = std::clamp<std::int64_t>(rows, 1, boardRows);
    std::int64_t first =
        std::clamp<std::int64_t>(w.me.position - (want - 1) / 2, 0, boardRows - want);
    auto above = static_cast<std::size_t>(w.me.position - first);
    auto below = static_cast<std::size_t>(want - 1) - above;
    w.ahead.resize(std::min(w.ahead.size(), above));
    w.behind.resize(std::min(w.behind.size(), below));
}

// PostgreSQL's text form of an array of text.
std::string ArrayOf(std::span<const Reader> readers) {
    std::string out = "{";
    for (const Reader& r : readers) {
        out += out.size() > 1 ? ",\"" : "\"";
        for (char c : r.key) {
            if (c == '"' || c == '\\') {
                out += '\\';
            }
            out += c;
        }
        out += '"';
    }
    return out + "}";
}

std::string RowsOf(std::span<const Reader> readers) {
    std::string out = "{";
    for (const Reader& r : readers) {
        out += (out.size() > 1 ? "," : "") + std::to_string(r.rows);
    }
    return out + "}";
}

// Sends the statements that read the windows of `readers`; the statement is the same for any
// window size. TakeWindows takes their rows.
void SendWindows(Connection& db, const std::string& statistic, bool bySession, std::int64_t now,
                 std::span<const Reader> readers) {
    // By dialect, then by account (0) or session (1).
    static const auto kSql = [] {
        std::array<std::array<std::string, 2>, 2> sql;
        for (Dialect d : {Dialect::Sqlite, Dialect::Postgres}) {
            for (int session : {0, 1}) {
                sql[d == Dialect::Postgres][session] = WindowSql(d, session);
            }
        }
        return sql;
    }();
    const std::string& sql = kSql[db.Kind() == Dialect::Postgres][bySession];
    auto send = [&](SqlParam keys, SqlParam rows) {
        if (bySession) {
            db.Send(sql, {statistic, std::move(keys), std::move(rows), now});
        } else {
            db.Send(sql, {statistic, std::move(keys), std::move(rows)});
        }
    };
    if (db.Kind() == Dialect::Postgres) {
        send(ArrayOf(readers), RowsOf(readers));
    } else {
        for (const Reader& reader : readers) {
            send(reader.key, reader.rows);
        }
    }
}

// The windows SendWindows asked for, in the order of their readers, whose window rows are `rows`.
std::vector<Window> TakeWindows(Connection& db, std::span<const std::int64_t> rows) {
    std::vector<Window> windows(rows.size());
    auto read = [&](const SqlResult& r, std::size_t base) {
        for (std::size_t i = 0; i < r.Size(); ++i) {
            Window& w = windows.at(base + static_cast<std::size_t>(r.Int(i, 0)) - 1);
            Entry e{r.Text(i, 2), r.Int(i, 3), r.Text(i, 4), r.Text(i, 5)};
            std::int64_t which = r.Int(i, 1);
            if (which == 0) {
                w.me.onBoard = e.score >= 0;
                w.me.position = r.Int(i, 6);
                w.me.total = r.Int(i, 7);
                w.sessionFound = !r.IsNull(i, 8);
                w.sessionEnds = r.Int(i, 8);
                e.score = std::max<std::int64_t>(e.score, 0);
                w.self = std::move(e);
            } else {
                e.reached = r.Int(i, 6);
                (which < 0 ? w.ahead : w.behind).push_back(std::move(e));
            }
        }
    };
    if (db.Kind() == Dialect::Postgres) {
        read(db.Take(), 0);
    } else {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            read(db.Take(), i);
        }
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Window& w = windows[i];
        std::sort(w.ahead.begin(), w.ahead.end(),
                  [](const Entry& a, const Entry& b) { return Ahead(b, a); });
        std::sort(w.behind.begin(), w.behind.end(), Ahead);
        ClipWindow(w, rows[i]);
    }
    return windows;
}

Window ReadWindow(Connection& db, const std::string& statistic, const std::string& accountId,
                  std::int64_t rows) {
    Reader reader{accountId, rows};
    SendWindows(db, statistic, false, 0, {&reader, 1});
    return TakeWindows(db, {&rows, 1}).front();
}

void CheckRequest(const TitleSettings& title, const protocol::LeaderboardRequest& request) {
    if (request.statisticName != title.statistic) {
        throw Refusal(ErrorCode::UnknownStatistic,
                      "Unknown statistic \"" + request.statisticName + "\".");
    }
    if (request.maxResults < 1 || request.maxResults > title.maxLeaderboardRows) {
        throw Refusal(ErrorCode::BadRequest, "maxResults must be between 1 and " +
                                                 std::to_string(title.maxLeaderboardRows) + ".");
    }
}

// ReadWindow has already clipped the window and cut each side to the rows it shows.
protocol::LeaderboardAnswer AnswerOf(const Window& w) {
    protocol::LeaderboardAnswer answer;
    std::int64_t position = w.me.position - static_cast<std::int64_t>(w.ahead.size());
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
    for (auto e = w.ahead.rbegin(); e != w.ahead.rend(); ++e) {
        add(*e);
    }
    add(w.self);
    for (const Entry& e : w.behind) {
        add(e);
    }
    return answer;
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

void CopyProfileToBoard(Connection& db, const TitleSettings& title, const std::string& accountId) {
    db.Run(
        "UPDATE board SET (display_name, country) = (SELECT display_name, country FROM accounts "
        "WHERE id = $2) WHERE statistic = $1 AND account_id = $2",
        {title.statistic, accountId});
}

BoardPosition FindPosition(Connection& db, const std::string& statistic,
                           const std::string& accountId) {
    return ReadWindow(db, statistic, accountId, 1).me;
}

protocol::LeaderboardAnswer AroundPlayer(Connection& db, const TitleSettings& title,
                                         const std::string& accountId,
                                         const protocol::LeaderboardRequest& request) {
    CheckRequest(title, request);
    return AnswerOf(ReadWindow(db, request.statisticName, accountId, request.maxResults));
}

SentBoardReads SendBoardReads(Connection& db, const TitleSettings& title,
                              std::span<const SessionRead> reads, std::int64_t now) {
    SentBoardReads sent;
    sent.now = now;
    sent.results.resize(reads.size());
    std::vector<Reader> readers;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        std::string key;
        try {
            key = SessionKey(reads[i].token);
        } catch (const Refusal& refusal) {
            sent.results[i].refusal = refusal;
            continue;
        }
        try {
            CheckRequest(title, reads[i].request);
        } catch (const Refusal& refusal) {
            // A caller without a live session learns that first, as on every other endpoint.
            try {
                Authenticate(db, reads[i].token, now);
                sent.results[i].refusal = refusal;
            } catch (const Refusal& session) {
                sent.results[i].refusal = session;
            }
            continue;
        }
        readers.push_back({std::move(key), reads[i].request.maxResults});
        sent.readOf.push_back(i);
        sent.rows.push_back(reads[i].request.maxResults);
    }
    if (!readers.empty()) {
        SendWindows(db, title.statistic, true, now, readers);
    }
    return sent;
}

std::vector<BoardReadResult> TakeBoardReads(Connection& db, SentBoardReads sent) {
    if (sent.readOf.empty()) {
        return std::move(sent.results);
    }
    std::vector<Window> windows = TakeWindows(db, sent.rows);
    for (std::size_t j = 0; j < windows.size(); ++j) {
        BoardReadResult& result = sent.results[sent.readOf[j]];
        try {
            CheckSession(windows[j].sessionFound, windows[j].sessionEnds, sent.now);
            result.answer = AnswerOf(windows[j]);
        } catch (const Refusal& refusal) {
            result.refusal = refusal;
        }
    }
    return std::move(sent.results);
}

std::vector<BoardReadResult> AroundSessions(Connection& db, const TitleSettings& title,
                                            std::span<const SessionRead> reads, std::int64_t now) {
    return TakeBoardReads(db, SendBoardReads(db, title, reads, now));
}

protocol::LeaderboardAnswer AroundSession(Connection& db, const TitleSettings& title,
                                          const std::string& token, std::int64_t now,
                                          const protocol::LeaderboardRequest& request) {
    SessionRead read{token, request};
    BoardReadResult result = std::move(AroundSessions(db, title, {&read, 1}, now).front());
    if (result.refusal) {
        throw *result.refusal;
    }
    return std::move(result.answer);
}

}  // namespace aero::server
