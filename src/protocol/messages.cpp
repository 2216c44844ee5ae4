/*
 * Converts the messages that need hand-written rules to and from JSON. The JSON library finds
 * these functions by argument-dependent lookup, so they must stay in the namespace of their types.
 * Required members are read with at(), which throws when one is missing; ParseBody turns that into
 * a ProtocolError.
 */
#include "protocol/messages.h"

namespace aero::protocol {

namespace {

// An absent or null member leaves out as it was, so a missing maxResults keeps the struct's
// default of 10. A value of the wrong type still throws.
template <typename T>
void Optional(const nlohmann::json& j, const char* key, T& out) {
    auto it = j.find(key);
    if (it != j.end() && !it->is_null()) {
        it->get_to(out);
    }
}

}  // namespace

void to_json(nlohmann::json& j, const ErrorAnswer& v) {
    j = {{"error", {{"code", ErrorCodeName(v.code)}, {"message", v.message}}}};
}

void from_json(const nlohmann::json& j, ErrorAnswer& v) {
    const nlohmann::json& e = j.at("error");
    // An unknown name becomes Internal, so an answer with a code this table lacks can still be
    // read.
    if (!ParseErrorCode(e.at("code").get<std::string>(), v.code)) {
        v.code = ErrorCode::Internal;
    }
    e.at("message").get_to(v.message);
}

void to_json(nlohmann::json& j, const LoginRequest& v) {
    j = {{"customId", v.customId}, {"createAccount", v.createAccount}, {"country", v.country}};
}

void from_json(const nlohmann::json& j, LoginRequest& v) {
    j.at("customId").get_to(v.customId);
    Optional(j, "createAccount", v.createAccount);
    Optional(j, "country", v.country);
}

void to_json(nlohmann::json& j, const LeaderboardRequest& v) {
    j = {{"statisticName", v.statisticName}, {"maxResults", v.maxResults}};
}

void from_json(const nlohmann::json& j, LeaderboardRequest& v) {
    j.at("statisticName").get_to(v.statisticName);
    Optional(j, "maxResults", v.maxResults);
}

void to_json(nlohmann::json& j, const AddCurrencyRequest& v) {
    j = {{"amount", v.amount}, {"currencyCode", v.currencyCode}, {"reason", v.reason}};
    // Without a receipt the member is omitted, not written as null.
    if (v.receipt) {
        j["receipt"] = *v.receipt;
    }
}

void from_json(const nlohmann::json& j, AddCurrencyRequest& v) {
    j.at("amount").get_to(v.amount);
    j.at("currencyCode").get_to(v.currencyCode);
    Optional(j, "reason", v.reason);
    if (const auto receipt = j.find("receipt"); receipt != j.end() && !receipt->is_null()) {
        // A receipt that is present must be complete: a missing store, payload or signature
        // throws.
        v.receipt = receipt->get<StoreReceipt>();
    }
}

void to_json(nlohmann::json& j, const PurchaseRequest& v) {
    j = {{"itemId", v.itemId},
         {"price", v.price},
         {"currencyCode", v.currencyCode},
         {"catalogVersion", v.catalogVersion}};
}

void from_json(const nlohmann::json& j, PurchaseRequest& v) {
    j.at("itemId").get_to(v.itemId);
    j.at("price").get_to(v.price);
    j.at("currencyCode").get_to(v.currencyCode);
    Optional(j, "catalogVersion", v.catalogVersion);
}

}  // namespace aero::protocol
