/*
 * Maps error codes to their wire names and HTTP statuses through one constant table, and names
 * back to codes. Both directions scan the same rows, so a name from ErrorCodeName parses back to
 * the code it came from. A new code needs a row here as well as its enumerator, since nothing
 * checks the two lists against each other at compile time.
 */
#include "protocol/error_code.h"

#include <array>
#include <utility>

namespace aero::protocol {

namespace {

struct CodeInfo {
    ErrorCode code;
    std::string_view name;
    int status;
};

// Rows are matched by code, not by position, so their order is free except that Internal must stay
// last, where Info finds its fallback. Names must be unique, because ParseErrorCode takes the
// first match; statuses may repeat.
constexpr std::array kCodes = {
    CodeInfo{ErrorCode::BadRequest, "bad_request", 400},
    CodeInfo{ErrorCode::BodyTooLarge, "body_too_large", 413},
    CodeInfo{ErrorCode::NotFound, "not_found", 404},
    CodeInfo{ErrorCode::MethodNotAllowed, "method_not_allowed", 405},
    CodeInfo{ErrorCode::TokenMissing, "token_missing", 401},
    CodeInfo{ErrorCode::TokenInvalid, "token_invalid", 401},
    CodeInfo{ErrorCode::TokenExpired, "token_expired", 401},
    CodeInfo{ErrorCode::RateLimited, "rate_limited", 429},
    CodeInfo{ErrorCode::AccountNotFound, "account_not_found", 404},
    CodeInfo{ErrorCode::CustomIdInvalid, "custom_id_invalid", 400},
    CodeInfo{ErrorCode::DisplayNameInvalid, "display_name_invalid", 400},
    CodeInfo{ErrorCode::UsernameInvalid, "username_invalid", 400},
    CodeInfo{ErrorCode::UsernameTaken, "username_taken", 409},
    CodeInfo{ErrorCode::EmailInvalid, "email_invalid", 400},
    CodeInfo{ErrorCode::PasswordTooShort, "password_too_short", 400},
    CodeInfo{ErrorCode::RecoveryAlreadyAdded, "recovery_already_added", 409},
    CodeInfo{ErrorCode::UnknownStatistic, "unknown_statistic", 400},
    CodeInfo{ErrorCode::ValueInvalid, "value_invalid", 400},
    CodeInfo{ErrorCode::UnknownCurrency, "unknown_currency", 400},
    CodeInfo{ErrorCode::AmountInvalid, "amount_invalid", 400},
    CodeInfo{ErrorCode::UnknownCatalog, "unknown_catalog", 404},
    CodeInfo{ErrorCode::UnknownItem, "unknown_item", 404},
    CodeInfo{ErrorCode::PriceMismatch, "price_mismatch", 409},
    CodeInfo{ErrorCode::CurrencyMismatch, "currency_mismatch", 409},
    CodeInfo{ErrorCode::InsufficientFunds, "insufficient_funds", 409},
    CodeInfo{ErrorCode::ItemAlreadyOwned, "item_already_owned", 409},
    CodeInfo{ErrorCode::ReceiptMissing, "receipt_missing", 400},
    CodeInfo{ErrorCode::ReceiptInvalid, "receipt_invalid", 400},
    CodeInfo{ErrorCode::ReceiptProductMismatch, "receipt_product_mismatch", 409},
    CodeInfo{ErrorCode::ReceiptAlreadyUsed, "receipt_already_used", 409},
    CodeInfo{ErrorCode::AdRewardCapReached, "ad_reward_cap_reached", 409},
    CodeInfo{ErrorCode::IdempotencyKeyReused, "idempotency_key_reused", 422},
    CodeInfo{ErrorCode::Internal, "internal", 500},
};

// A code without a row gets the last one, "internal" with 500. The reference points into the
// constant table, so it stays valid after the call.
const CodeInfo& Info(ErrorCode code) {
    for (const CodeInfo& info : kCodes) {
        if (info.code == code) {
            return info;
        }
    }
    return kCodes.back();
}

}  // namespace

std::string_view ErrorCodeName(ErrorCode code) {
    return Info(code).name;
}

int ErrorHttpStatus(ErrorCode code) {
    return Info(code).status;
}

// The match is exact, including case. On failure the caller's code is left untouched, so the
// caller picks the fallback, as ErrorAnswer's from_json does.
bool ParseErrorCode(std::string_view name, ErrorCode& code) {
    for (const CodeInfo& info : kCodes) {
        if (info.name == name) {
            code = info.code;
            return true;
        }
    }
    return false;
}

}  // namespace aero::protocol
