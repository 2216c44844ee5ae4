#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/messages.h"
#include "server/refusal.h"
#include "server/sql.h"
#include "server/title_settings.h"

// The leaderboard: one statistic whose posted values add up. The board orders by score (highest
// first), then by who reached that score first, then by account id, so every server reads one
// order. Positions count from 0.
//
// A caller's position is never found by counting the rows ahead of them: board_counts keeps how
// many entries hold each score at four levels (the exact score, score / 2^6, / 2^12, / 2^18),
// updated in the same transaction as the score, so a position costs four short range sums (at
// most 64 rows each below the top level) plus the ties at the caller's own score.
namespace aero::server {

inline constexpr int kBoardLevels = 4;
inline constexpr int kBoardShift = 6;

/// Adds each posted value to the caller's total.
protocol::StatisticsAnswer UpdateStatistics(Connection& db, const TitleSettings& title,
                                            const std::string& accountId,
                                            const protocol::StatisticsRequest& request);

/// Copies the account's display name and country into its board row, which keeps them for the
/// window's reads; runs in the transaction that changed the account, after the change.
void CopyProfileToBoard(Connection& db, const TitleSettings& title, const std::string& accountId);

/// The window of rows centred on the caller, clipped at the top and bottom of the board. A
/// caller with no score yet stands last, with 0, behind everyone who has posted.
protocol::LeaderboardAnswer AroundPlayer(Connection& db, const TitleSettings& title,
                                         const std::string& accountId,
                                         const protocol::LeaderboardRequest& request);

/// AroundPlayer for the account of a session token: the one statement that reads the board also
/// checks the session, so the read is one round trip. Refuses a missing, unknown or expired
/// token as Authenticate does, and before any refusal of the request itself.
protocol::LeaderboardAnswer AroundSession(Connection& db, const TitleSettings& title,
                                          const std::string& token, std::int64_t now,
                                          const protocol::LeaderboardRequest& request);

/// One board read of a session, as AroundSession takes it.
struct SessionRead {
    std::string token;
    protocol::LeaderboardRequest request;
};

/// The answer of one read of several, or why it was refused.
struct BoardReadResult {
    std::optional<Refusal> refusal;
    protocol::LeaderboardAnswer answer;
};

/// AroundSession for several reads at once, each answered or refused as AroundSession would:
/// on PostgreSQL the windows of all the live sessions come from one statement.
std::vector<BoardReadResult> AroundSessions(Connection& db, const TitleSettings& title,
                                            std::span<const SessionRead> reads, std::int64_t now);

/// AroundSessions in two halves, so a worker can send the next reads before it answers these:
/// SendBoardReads refuses what it can without the board and sends the statement that reads the
/// rest; TakeBoardReads takes its rows and answers, once for each send.
struct SentBoardReads {
    std::int64_t now = 0;
    std::vector<BoardReadResult> results;
    /// The reads the statement answers, and the rows of each one's window.
    std::vector<std::size_t> readOf;
    std::vector<std::int64_t> rows;
};
SentBoardReads SendBoardReads(Connection& db, const TitleSettings& title,
                              std::span<const SessionRead> reads, std::int64_t now);
std::vector<BoardReadResult> TakeBoardReads(Connection& db, SentBoardReads sent);

/// How many entries stand ahead of the caller's (score, reached) and how many are on the
/// board; exposed for checks against a plain count.
struct BoardPosition {
    bool onBoard = false;
    std::int64_t position = 0;
    std::int64_t total = 0;
};
BoardPosition FindPosition(Connection& db, const std::string& statistic,
                           const std::string& accountId);

}  // namespace aero::server
