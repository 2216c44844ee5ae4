/*
 * Holds the two checks that AddCurrency runs before it raises a balance, each backed by a table of
 * what was granted before. Both write their record with one conditional insert and take a missing
 * RETURNING row as the refusal. The record and the later credit must share a transaction, or a
 * failed credit would still use up the receipt or the day's allowance.
 */
#include "server/grant_rules.h"

#include "server/refusal.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

constexpr std::int64_t kSecondsPerDay = 24 * 3600;

}  // namespace

void ClaimGemPurchase(Connection& db, const TitleSettings& title, const ReceiptVerifier& receipts,
                      const std::string& accountId, const protocol::AddCurrencyRequest& request,
                      std::int64_t now) {
    if (!request.receipt) {
        throw Refusal(ErrorCode::ReceiptMissing,
                      "A gem grant must carry the store's receipt of the purchase.");
    }
    StorePurchase purchase = receipts.Verify(*request.receipt);
    auto pack = title.gemProducts.find(purchase.productId);
    if (pack == title.gemProducts.end()) {
        throw Refusal(ErrorCode::ReceiptProductMismatch,
                      "The store receipt is for \"" + purchase.productId +
                          "\", which is not a gem pack on sale.");
    }
    // The amount must equal the pack's, not merely stay below it: for a pack of 100, requests for
    // 80 and 120 are both refused.
    if (pack->second != request.amount) {
        throw Refusal(ErrorCode::ReceiptProductMismatch,
                      "The store receipt's pack \"" + purchase.productId + "\" grants " +
                          std::to_string(pack->second) + " gems, not " +
                          std::to_string(request.amount) + ".");
    }
    // The transaction id is the unique key, whatever the account, so a receipt used by one player
    // cannot be claimed by another. Inserting and testing in one statement lets only one of two
    // simultaneous claims succeed.
    SqlResult claimed = db.Run(
        "INSERT INTO store_receipts (transaction_id, store, product_id, account_id, amount, "
        "purchased_at, created_at) VALUES ($1, $2, $3, $4, $5, $6, $7) "
        "ON CONFLICT (transaction_id) DO NOTHING RETURNING transaction_id",
        {purchase.transactionId, request.receipt->store, purchase.productId, accountId,
         request.amount, purchase.purchasedAt, now});
    if (claimed.Empty()) {
        throw Refusal(ErrorCode::ReceiptAlreadyUsed,
                      "Store receipt already used: the gems of this purchase were credited "
                      "before.");
    }
}

void CountAdCoins(Connection& db, const TitleSettings& title, const std::string& accountId,
                  std::int64_t amount, std::int64_t now) {
    const std::string refusal = "Today's limit of " + std::to_string(title.adCoinDailyCap) +
                                " coins from rewarded ads is reached; watch again tomorrow.";
    // The upsert's WHERE guards only the update path; the day's first grant is a plain insert, so
    // an amount above the cap has to be stopped here. With a cap of 500, grants of 300 and 200
    // pass and a further 1 is refused.
    if (amount > title.adCoinDailyCap) {
        throw Refusal(ErrorCode::AdRewardCapReached, refusal);
    }
    // The conditional upsert takes the row's lock, so grants at the same moment count in turn
    // and never pass the cap together.
    SqlResult counted = db.Run(
        "INSERT INTO ad_rewards (account_id, day, coins) VALUES ($1, $2, $3) "
        "ON CONFLICT (account_id, day) DO UPDATE SET coins = ad_rewards.coins + excluded.coins "
        "WHERE ad_rewards.coins + excluded.coins <= $4 RETURNING coins",
        {accountId, now / kSecondsPerDay, amount, title.adCoinDailyCap});
    if (counted.Empty()) {
        throw Refusal(ErrorCode::AdRewardCapReached, refusal);
    }
}

}  // namespace aero::server
