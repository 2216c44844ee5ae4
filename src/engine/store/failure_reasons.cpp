/*
 * Translates the two failure enums to their names and back. Each enum has one table, which both
 * directions search through the shared templates NameOf and ValueOf, so the two cannot disagree on
 * a spelling.
 */
#include "engine/store/failure_reasons.h"

#include <array>
#include <utility>

namespace aero {
namespace {

// A new enumerator needs a row here and a larger count. A count above the number of rows would
// compile and leave blank entries whose empty name ValueOf would match.
constexpr std::array<std::pair<InitializationFailureReason, std::string_view>, 3> kInitNames{{
    {InitializationFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {InitializationFailureReason::NoProductsAvailable, "NoProductsAvailable"},
    {InitializationFailureReason::AppNotKnown, "AppNotKnown"},
}};

constexpr std::array<std::pair<PurchaseFailureReason, std::string_view>, 8> kPurchaseNames{{
    {PurchaseFailureReason::PurchasingUnavailable, "PurchasingUnavailable"},
    {PurchaseFailureReason::ExistingPurchasePending, "ExistingPurchasePending"},
    {PurchaseFailureReason::ProductUnavailable, "ProductUnavailable"},
    {PurchaseFailureReason::SignatureInvalid, "SignatureInvalid"},
    {PurchaseFailureReason::UserCancelled, "UserCancelled"},
    {PurchaseFailureReason::PaymentDeclined, "PaymentDeclined"},
    {PurchaseFailureReason::DuplicateTransaction, "DuplicateTransaction"},
    {PurchaseFailureReason::Unknown, "Unknown"},
}};

template <class Reason, std::size_t N>
std::string_view NameOf(const std::array<std::pair<Reason, std::string_view>, N>& names,
                        Reason reason) {
    for (const auto& [value, name] : names) {
        if (value == reason) {
            return name;
        }
    }
    // Reached for values without a row. For initialization reasons this text does not parse back,
    // as kInitNames has no "Unknown".
    return "Unknown";
}

template <class Reason, std::size_t N>
std::optional<Reason> ValueOf(const std::array<std::pair<Reason, std::string_view>, N>& names,
                              std::string_view text) {
    for (const auto& [value, name] : names) {
        if (name == text) {
            return value;
        }
    }
    // Unrecognized text gives none instead of PurchaseFailureReason::Unknown, so the caller
    // decides how to treat it.
    return std::nullopt;
}

}  // namespace

std::string_view ToString(InitializationFailureReason reason) {
    return NameOf(kInitNames, reason);
}

std::string_view ToString(PurchaseFailureReason reason) {
    return NameOf(kPurchaseNames, reason);
}

std::optional<InitializationFailureReason> ParseInitializationFailureReason(std::string_view name) {
    return ValueOf(kInitNames, name);
}

std::optional<PurchaseFailureReason> ParsePurchaseFailureReason(std::string_view name) {
    return ValueOf(kPurchaseNames, name);
}

}  // namespace aero
