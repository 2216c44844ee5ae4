#pragma once

#include <cstdint>
#include <string>

#include "protocol/messages.h"
#include "server/sql.h"
#include "server/store_receipts.h"
#include "server/title_settings.h"

// The rules a grant passes before its increment: a gem grant proves its purchase, a rewarded
// ad's coins stay under the daily cap. Each runs inside the grant's transaction and throws
// Refusal, so a refused grant leaves no claim and no count behind.
namespace aero::server {

/// Verifies the grant's receipt, checks that its pack grants exactly the amount, and marks its
/// transaction used; refuses a missing, forged, mismatched or already used receipt.
void ClaimGemPurchase(Connection& db, const TitleSettings& title, const ReceiptVerifier& receipts,
                      const std::string& accountId, const protocol::AddCurrencyRequest& request,
                      std::int64_t now);

/// Adds the grant to the account's rewarded-ad coins of the UTC day of `now`; refuses when that
/// would pass `adCoinDailyCap`.
void CountAdCoins(Connection& db, const TitleSettings& title, const std::string& accountId,
                  std::int64_t amount, std::int64_t now);

}  // namespace aero::server
