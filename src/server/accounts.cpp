/*
 * Accounts are looked up or created by device identifier, and each login issues a session token
 * that later calls exchange for an account id. The database keeps the token's hash; the token
 * itself leaves only in the login answer. Authenticate chains SessionKey, the sessions query and
 * CheckSession, and the id it returns is what SetDisplayName and AddRecovery expect. Recovery
 * takes two steps: PrepareRecovery checks and hashes without a connection, then AddRecovery stores
 * the result. Rules that decline throw Refusal, so a normal return means the step went through.
 */
#include "server/accounts.h"

#include <algorithm>
#include <cctype>

#include "server/leaderboard.h"
#include "server/refusal.h"
#include "server/secrets.h"
#include "server/validation.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

constexpr std::size_t kMaxPasswordBytes = 128;

// An empty country gives an empty locations list rather than one entry with a blank code.
protocol::Profile ProfileOf(const std::string& displayName, const std::string& country) {
    protocol::Profile profile;
    profile.displayName = displayName;
    if (!country.empty()) {
        profile.locations.push_back({country});
    }
    return profile;
}

}  // namespace

void AppendLedger(Connection& db, const std::string& accountId, const std::string& currency,
                  std::int64_t delta, std::int64_t balanceAfter, const std::string& reason,
                  std::int64_t now) {
    db.Run(
        "INSERT INTO ledger (account_id, currency, delta, balance_after, reason, created_at) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        {accountId, currency, delta, balanceAfter, reason, now});
}

// Both kinds of login end in the same steps: newlyCreated decides which account work is done
// first, then the profile is read back from the row and a session is added.
protocol::LoginAnswer Login(Connection& db, const TitleSettings& title,
                            const protocol::LoginRequest& request, std::int64_t now) {
    if (!ValidCustomId(request.customId)) {
        throw Refusal(ErrorCode::CustomIdInvalid,
                      "The device identifier must be 1 to 100 printable characters.");
    }
    std::string country = CountryOrNone(request.country);
    protocol::LoginAnswer answer;
    SqlResult found = db.Run("SELECT id FROM accounts WHERE custom_id = $1", {request.customId});
    if (found.Empty()) {
        if (!request.createAccount) {
            throw Refusal(ErrorCode::AccountNotFound, "No account is linked to this device.");
        }
        std::string id = NewId(8);
        // A concurrent login of the same device can insert between the SELECT above and this
        // statement. DO NOTHING then returns no row instead of raising an error, so the
        // transaction stays usable and the lookup can be repeated.
        SqlResult inserted = db.Run(
            "INSERT INTO accounts (id, custom_id, country, created_at) VALUES ($1, $2, $3, $4) "
            "ON CONFLICT (custom_id) DO NOTHING RETURNING id",
            {id, request.customId, country.empty() ? SqlParam{nullptr} : SqlParam{country}, now});
        if (inserted.Empty()) {
            // Another login of the same device created it a moment ago.
            found = db.Run("SELECT id FROM accounts WHERE custom_id = $1", {request.customId});
        } else {
            answer.newlyCreated = true;
            // The ledger starts with the opening balance, so its rows add up to the stored amount:
            // a starting balance of 100 gives amount 100, delta 100 and balance_after 100.
            for (const auto& [code, currency] : title.currencies) {
                db.Run("INSERT INTO balances (account_id, currency, amount) VALUES ($1, $2, $3)",
                       {id, code, currency.startingBalance});
                AppendLedger(db, id, code, currency.startingBalance, currency.startingBalance,
                             "starting_balance", now);
            }
            answer.accountId = id;
        }
    }
    // The loser of a creation race also comes this way, because newlyCreated is set only after a
    // successful insert; it gets no second set of starting balances.
    if (!answer.newlyCreated) {
        answer.accountId = found.Text(0, 0);
        // The country follows the latest login, and one without a usable country resets the column
        // to NULL. The board copy is refreshed afterwards so that it picks up the new value.
        db.Run("UPDATE accounts SET country = $2 WHERE id = $1",
               {answer.accountId, country.empty() ? SqlParam{nullptr} : SqlParam{country}});
        CopyProfileToBoard(db, title, answer.accountId);
        // Uses the same boundary as CheckSession, so only sessions that would already be refused
        // are removed; the account's other live sessions stay valid.
        db.Run("DELETE FROM sessions WHERE account_id = $1 AND expires_at <= $2",
               {answer.accountId, now});
    }
    SqlResult account = db.Run("SELECT display_name, country, email FROM accounts WHERE id = $1",
                               {answer.accountId});
    answer.profile = ProfileOf(account.Text(0, 0), account.Text(0, 1));
    answer.email = account.Text(0, 2);
    answer.sessionToken = NewSessionToken();
    // With now = 1000 and a lifetime of 3600 the row expires at 4600: the token still works at
    // 4599 and is refused at 4600.
    db.Run("INSERT INTO sessions (token_hash, account_id, expires_at) VALUES ($1, $2, $3)",
           {HashToken(answer.sessionToken), answer.accountId, now + title.tokenLifetimeSeconds});
    return answer;
}

// Must hash exactly as Login does when it stores the session, or no token would be found. A token
// of the wrong length is refused before any query is made.
std::string SessionKey(const std::string& token) {
    if (token.empty()) {
        throw Refusal(ErrorCode::TokenMissing,
                      "Please log in first: the session token is missing.");
    }
    if (token.size() != 64) {
        throw Refusal(ErrorCode::TokenInvalid, "The session is not valid; please log in again.");
    }
    return HashToken(token);
}

// An unknown session is tested first, so expiresAt may hold any value when found is false;
// Authenticate passes 0 then.
void CheckSession(bool found, std::int64_t expiresAt, std::int64_t now) {
    if (!found) {
        throw Refusal(ErrorCode::TokenInvalid, "The session is not valid; please log in again.");
    }
    if (expiresAt <= now) {
        throw Refusal(ErrorCode::TokenExpired, "The session has expired; please log in again.");
    }
}

std::string Authenticate(Connection& db, const std::string& token, std::int64_t now) {
    SqlResult r = db.Run("SELECT account_id, expires_at FROM sessions WHERE token_hash = $1",
                         {SessionKey(token)});
    CheckSession(!r.Empty(), r.Empty() ? 0 : r.Int(0, 1), now);
    // Row 0 exists here, since CheckSession has thrown if the query came back empty.
    return r.Text(0, 0);
}

protocol::DisplayNameAnswer SetDisplayName(Connection& db, const TitleSettings& title,
                                           const std::string& accountId,
                                           const protocol::DisplayNameRequest& request) {
    if (!ValidDisplayName(request.displayName)) {
        throw Refusal(ErrorCode::DisplayNameInvalid,
                      "The name must be 3 to 25 printable characters.");
    }
    db.Run("UPDATE accounts SET display_name = $2 WHERE id = $1", {accountId, request.displayName});
    CopyProfileToBoard(db, title, accountId);
    return {request.displayName};
}

RecoveryCredentials PrepareRecovery(const protocol::RecoveryRequest& request) {
    std::string username = request.username;
    // Folding comes before validation and storage, so "Bob" and "bob" are the same name to the
    // uniqueness checks. The unsigned char parameter matters: std::tolower is undefined for
    // negative values other than EOF.
    std::transform(username.begin(), username.end(), username.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!ValidUsername(username)) {
        throw Refusal(ErrorCode::UsernameInvalid,
                      "The user name must be 3 to 20 letters, digits, '_', '-' or '.'.");
    }
    if (!ValidEmail(request.email)) {
        throw Refusal(ErrorCode::EmailInvalid, "The e-mail address does not look valid.");
    }
    if (request.password.size() < 8) {
        throw Refusal(ErrorCode::PasswordTooShort, "The password must have at least 8 characters.");
    }
    // Limits the input before the costly hash: 128 bytes pass, 129 are refused.
    if (request.password.size() > kMaxPasswordBytes) {
        throw Refusal(ErrorCode::BadRequest, "The password is too long.");
    }
    return {username, request.email, HashPassword(request.password)};
}

protocol::RecoveryAnswer AddRecovery(Connection& db, const std::string& accountId,
                                     const RecoveryCredentials& credentials) {
    SqlResult current = db.Run("SELECT username FROM accounts WHERE id = $1", {accountId});
    // A NULL username marks an account without recovery data, so these credentials can be added
    // once but not replaced here.
    if (!current.Empty() && !current.IsNull(0, 0)) {
        throw Refusal(ErrorCode::RecoveryAlreadyAdded,
                      "This account already has a user name and password.");
    }
    if (!db.Run("SELECT 1 FROM accounts WHERE username = $1", {credentials.username}).Empty()) {
        throw Refusal(ErrorCode::UsernameTaken, "That user name is taken.");
    }
    // The check above can pass for two transactions claiming the same name at once; the unique
    // constraint then decides, and the loser gets the same refusal as in the ordinary case. Other
    // store errors go on to the caller.
    try {
        db.Run("UPDATE accounts SET username = $2, email = $3, password_hash = $4 WHERE id = $1",
               {accountId, credentials.username, credentials.email, credentials.passwordHash});
    } catch (const StoreError& e) {
        if (e.UniqueViolation()) {
            throw Refusal(ErrorCode::UsernameTaken, "That user name is taken.");
        }
        throw;
    }
    return {credentials.username};
}

}  // namespace aero::server
