#pragma once

#include <optional>
#include <string_view>

namespace aero {

/// Why a store could not start; the names are the ones a store reports and the game shows.
enum class InitializationFailureReason {
    PurchasingUnavailable,
    NoProductsAvailable,
    AppNotKnown,
};

/// Why a purchase did not complete; the names are the ones a store reports and the game shows.
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown,
};

/// The reason's name, e.g. "NoProductsAvailable".
std::string_view ToString(InitializationFailureReason reason);
std::string_view ToString(PurchaseFailureReason reason);

/// The reason named `name` exactly (case matters); none for any other text.
std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name);
std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name);

}  // namespace aero
