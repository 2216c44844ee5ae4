#pragma once

#include <cstdint>
#include <string>

#include "protocol/messages.h"
#include "server/sql.h"
#include "server/title_settings.h"

// Accounts, sessions and profiles. Every function runs inside the caller's transaction and
// throws Refusal when the service's rules decline.
namespace aero::server {

/// Logs a device in by its custom id, creating the account (with the title's starting balances)
/// when asked to; issues a fresh session token.
protocol::LoginAnswer Login(Connection& db, const TitleSettings& title,
                            const protocol::LoginRequest& request, std::int64_t now);

/// The account a session token belongs to; refuses a missing, unknown or expired token.
std::string Authenticate(Connection& db, const std::string& token, std::int64_t now);

/// What the sessions table is keyed by for a token; refuses a missing or malformed token.
std::string SessionKey(const std::string& token);

/// Refuses a session that was not found or has expired by `now`.
void CheckSession(bool found, std::int64_t expiresAt, std::int64_t now);

protocol::DisplayNameAnswer SetDisplayName(Connection& db, const TitleSettings& title,
                                           const std::string& accountId,
                                           const protocol::DisplayNameRequest& request);

/// A checked user name (folded to lower case), e-mail and the password's hash.
struct RecoveryCredentials {
    std::string username;
    std::string email;
    std::string passwordHash;
};

/// Checks the request and hashes the password: slow on purpose, so it runs before any
/// transaction takes a lock.
RecoveryCredentials PrepareRecovery(const protocol::RecoveryRequest& request);

/// Adds a user name, e-mail and password to an account that has none yet.
protocol::RecoveryAnswer AddRecovery(Connection& db, const std::string& accountId,
                                     const RecoveryCredentials& credentials);

/// Appends a ledger row; every change of a balance goes through here or the same statement.
void AppendLedger(Connection& db, const std::string& accountId, const std::string& currency,
                  std::int64_t delta, std::int64_t balanceAfter, const std::string& reason,
                  std::int64_t now);

}  // namespace aero::server
