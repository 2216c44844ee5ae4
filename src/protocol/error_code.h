#pragma once

#include <string>
#include <string_view>

namespace aero::protocol {

/// Every refusal the service gives. The name is the stable code a client may branch on; the
/// message beside it is written for the player.
enum class ErrorCode {
    BadRequest,
    BodyTooLarge,
    NotFound,
    MethodNotAllowed,
    TokenMissing,
    TokenInvalid,
    TokenExpired,
    RateLimited,
    AccountNotFound,
    CustomIdInvalid,
    DisplayNameInvalid,
    UsernameInvalid,
    UsernameTaken,
    EmailInvalid,
    PasswordTooShort,
    RecoveryAlreadyAdded,
    UnknownStatistic,
    ValueInvalid,
    UnknownCurrency,
    AmountInvalid,
    UnknownCatalog,
    UnknownItem,
    PriceMismatch,
    CurrencyMismatch,
    InsufficientFunds,
    ItemAlreadyOwned,
    ReceiptMissing,
    ReceiptInvalid,
    ReceiptProductMismatch,
    ReceiptAlreadyUsed,
    AdRewardCapReached,
    IdempotencyKeyReused,
    Internal,
};

/// The wire name, e.g. "insufficient_funds".
std::string_view ErrorCodeName(ErrorCode code);
/// The HTTP status that carries the code.
int ErrorHttpStatus(ErrorCode code);
/// Parses a wire name; false when it names no code.
bool ParseErrorCode(std::string_view name, ErrorCode& code);

/// One refusal: {"error":{"code":"...","message":"..."}} on the wire.
struct ErrorAnswer {
    ErrorCode code = ErrorCode::Internal;
    std::string message;
};

}  // namespace aero::protocol
