/*
 * Keeps balances, inventory and catalog in step with the ledger. Grants and purchases follow one
 * path: check the request against the settings or the catalog, run conditional statements whose
 * RETURNING row tells whether they took effect, then append a ledger row with the new balance. No
 * function here begins or commits a transaction, so a Refusal thrown after a write relies on the
 * caller rolling back. The rows ImportCatalog writes, with prices as JSON text, are what
 * GetCatalog lists and Purchase charges from.
 */
#include "server/economy.h"

#include "server/accounts.h"
#include "server/grant_rules.h"
#include "server/refusal.h"
#include "server/secrets.h"

namespace aero::server {

using protocol::ErrorCode;

namespace {

// Far above any real balance, far below overflow.
constexpr std::int64_t kMaxBalance = 1'000'000'000'000'000;

std::string CatalogName(const TitleSettings& title, const std::string& requested) {
    return requested.empty() ? title.defaultCatalog : requested;
}

// Never throws on bad JSON: text that is not an object gives an empty map, and a price that is not
// an integer is dropped. {"A": 100, "B": 1.5} yields only A = 100, so Purchase declines B as a
// currency the item is not sold for.
std::map<std::string, std::int64_t> ParsePrices(const std::string& text) {
    std::map<std::string, std::int64_t> prices;
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object()) {
        for (const auto& [code, price] : j.items()) {
            if (price.is_number_integer()) {
                prices[code] = price.get<std::int64_t>();
            }
        }
    }
    return prices;
}

}  // namespace

protocol::InventoryAnswer GetInventory(Connection& db, const std::string& accountId) {
    protocol::InventoryAnswer answer;
    // The instance id breaks ties between equal creation times, so the order stays stable from
    // call to call.
    SqlResult items = db.Run(
        "SELECT instance_id, item_id, catalog FROM inventory WHERE account_id = $1 "
        "ORDER BY created_at, instance_id",
        {accountId});
    for (std::size_t r = 0; r < items.Size(); ++r) {
        answer.items.push_back({items.Text(r, 0), items.Text(r, 1), items.Text(r, 2)});
    }
    SqlResult balances =
        db.Run("SELECT currency, amount FROM balances WHERE account_id = $1", {accountId});
    for (std::size_t r = 0; r < balances.Size(); ++r) {
        answer.balances[balances.Text(r, 0)] = balances.Int(r, 1);
    }
    return answer;
}

protocol::AddCurrencyAnswer AddCurrency(Connection& db, const TitleSettings& title,
                                        const ReceiptVerifier& receipts,
                                        const std::string& accountId,
                                        const protocol::AddCurrencyRequest& request,
                                        std::int64_t now) {
    auto currency = title.currencies.find(request.currencyCode);
    if (currency == title.currencies.end()) {
        throw Refusal(ErrorCode::UnknownCurrency,
                      "Unknown currency \"" + request.currencyCode + "\".");
    }
    if (request.amount <= 0 || request.amount > currency->second.grantCap) {
        throw Refusal(
            ErrorCode::AmountInvalid,
            "The amount must be between 1 and " + std::to_string(currency->second.grantCap) + ".");
    }
    // The reason becomes part of the ledger text, hence the narrow alphabet. An empty one passes
    // the loop and is recorded as "client".
    for (char c : request.reason) {
        if (!((c >= 'a' && c <= 'z') || c == '_')) {
            throw Refusal(ErrorCode::BadRequest, "The reason may hold only a-z and '_'.");
        }
    }
    // The receipt is claimed before the balance moves, so a used one is refused with nothing
    // credited. If a later step refuses, the rollback releases the claim as well.
    if (request.currencyCode == kGemCurrency) {
        ClaimGemPurchase(db, title, receipts, accountId, request, now);
    } else if (request.receipt) {
        throw Refusal(ErrorCode::BadRequest, "Only a gem grant carries a store receipt.");
    }
    if (request.reason == kRewardedAdReason && request.currencyCode == kCoinCurrency) {
        CountAdCoins(db, title, accountId, request.amount, now);
    }
    // The WHERE tests the stored amount before adding: for a grant of 500 the old balance may be
    // at most 999,999,999,999,500, and above that no row returns. Adding inside the statement
    // keeps simultaneous grants from overwriting one another. A first grant takes the insert path,
    // where the currency's grant cap is the bound.
    SqlResult r = db.Run(
        "INSERT INTO balances (account_id, currency, amount) VALUES ($1, $2, $3) "
        "ON CONFLICT (account_id, currency) DO UPDATE SET amount = balances.amount + "
        "excluded.amount WHERE balances.amount <= $4 RETURNING amount",
        {accountId, request.currencyCode, request.amount, kMaxBalance - request.amount});
    if (r.Empty()) {
        throw Refusal(ErrorCode::AmountInvalid, "The balance has reached its maximum.");
    }
    std::int64_t balance = r.Int(0, 0);
    std::string reason = "grant:" + (request.reason.empty() ? "client" : request.reason);
    AppendLedger(db, accountId, request.currencyCode, request.amount, balance, reason, now);
    return {request.currencyCode, balance, request.amount};
}

protocol::CatalogAnswer GetCatalog(Connection& db, const TitleSettings& title,
                                   const protocol::CatalogRequest& request) {
    protocol::CatalogAnswer answer;
    answer.catalogVersion = CatalogName(title, request.catalogVersion);
    SqlResult r = db.Run(
        "SELECT item_id, display_name, description, prices FROM catalog_items "
        "WHERE catalog = $1 ORDER BY position",
        {answer.catalogVersion});
    // The default catalog may be empty and answers with no items; for another name, having no
    // items is the only sign that it is unknown.
    if (r.Empty() && answer.catalogVersion != title.defaultCatalog) {
        throw Refusal(ErrorCode::UnknownCatalog,
                      "Unknown catalog \"" + answer.catalogVersion + "\".");
    }
    for (std::size_t i = 0; i < r.Size(); ++i) {
        answer.items.push_back(
            {r.Text(i, 0), r.Text(i, 1), r.Text(i, 2), ParsePrices(r.Text(i, 3))});
    }
    return answer;
}

// Adds the item first and takes the money second. Without the caller's rollback, a refused debit
// would leave the account with an item it did not pay for.
protocol::PurchaseAnswer Purchase(Connection& db, const TitleSettings& title,
                                  const std::string& accountId,
                                  const protocol::PurchaseRequest& request, std::int64_t now) {
    std::string catalog = CatalogName(title, request.catalogVersion);
    SqlResult item = db.Run("SELECT prices FROM catalog_items WHERE catalog = $1 AND item_id = $2",
                            {catalog, request.itemId});
    if (item.Empty()) {
        throw Refusal(ErrorCode::UnknownItem, "Unknown item \"" + request.itemId + "\".");
    }
    auto prices = ParsePrices(item.Text(0, 0));
    auto price = prices.find(request.currencyCode);
    if (price == prices.end()) {
        throw Refusal(ErrorCode::CurrencyMismatch,
                      "This item is not sold for \"" + request.currencyCode + "\".");
    }
    // The client states the price it expects. If an import has changed it since, the purchase
    // stops instead of charging a different amount.
    if (price->second != request.price) {
        throw Refusal(ErrorCode::PriceMismatch, "The price has changed: it is now " +
                                                    std::to_string(price->second) + " " +
                                                    request.currencyCode + ".");
    }
    std::string instance = NewId(8);
    // The unique key is account and item, without the catalog, so an item owned from one catalog
    // cannot be bought again from another. A conflict returns no row, which is how a repeat is
    // recognised.
    SqlResult added = db.Run(
        "INSERT INTO inventory (instance_id, account_id, item_id, catalog, created_at) "
        "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (account_id, item_id) DO NOTHING "
        "RETURNING instance_id",
        {instance, accountId, request.itemId, catalog, now});
    if (added.Empty()) {
        throw Refusal(ErrorCode::ItemAlreadyOwned, "You already own this item.");
    }
    // Test and debit are one statement, so two purchases cannot spend the same money: with 150
    // stored and a price of 100, the first leaves 50 and the second matches no row. An account
    // without a balance row in this currency gets the same refusal.
    SqlResult debit = db.Run(
        "UPDATE balances SET amount = amount - $3 "
        "WHERE account_id = $1 AND currency = $2 AND amount >= $3 RETURNING amount",
        {accountId, request.currencyCode, request.price});
    if (debit.Empty()) {
        throw Refusal(ErrorCode::InsufficientFunds,
                      "Not enough " + request.currencyCode + " to buy this item.");
    }
    std::int64_t balance = debit.Int(0, 0);
    AppendLedger(db, accountId, request.currencyCode, -request.price, balance,
                 "purchase:" + request.itemId, now);
    protocol::PurchaseAnswer answer;
    answer.items.push_back({instance, request.itemId, catalog});
    answer.currencyCode = request.currencyCode;
    answer.balance = balance;
    return answer;
}

int ImportCatalog(Connection& db, const TitleSettings& title, const std::string& catalog,
                  const std::string& fileText) {
    nlohmann::json j = nlohmann::json::parse(fileText, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("Catalog") || !j["Catalog"].is_array()) {
        throw std::invalid_argument(
            "not a catalog file: expected an object with a \"Catalog\" array");
    }
    // The old rows go before the new items are checked, so an error further down must roll back
    // the caller's transaction to keep the previous catalog.
    db.Run("DELETE FROM catalog_items WHERE catalog = $1", {catalog});
    int position = 0;
    for (const nlohmann::json& item : j["Catalog"]) {
        // The position counts from 0 in file order. It names the item in early errors, sets the
        // order GetCatalog lists, and ends as the number loaded.
        std::string where = "item " + std::to_string(position);
        if (!item.is_object() || !item.contains("ItemId") || !item["ItemId"].is_string()) {
            throw std::invalid_argument(where + ": no \"ItemId\" string");
        }
        std::string id = item["ItemId"];
        if (id.empty() || id.size() > 64) {
            throw std::invalid_argument(where + ": \"ItemId\" must be 1 to 64 characters");
        }
        // A missing or non-string field becomes empty text instead of failing the import.
        auto text = [&](const char* key) {
            auto it = item.find(key);
            return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        // Starts as an empty object, so an item without prices is stored as "{}": listed, but not
        // for sale in any currency.
        nlohmann::json prices = nlohmann::json::object();
        if (item.contains("VirtualCurrencyPrices")) {
            const nlohmann::json& p = item["VirtualCurrencyPrices"];
            if (!p.is_object()) {
                throw std::invalid_argument(id + ": \"VirtualCurrencyPrices\" is not an object");
            }
            for (const auto& [code, price] : p.items()) {
                if (!title.currencies.count(code)) {
                    throw std::invalid_argument(id + ": unknown currency \"" + code + "\"");
                }
                if (!price.is_number_integer() || price.get<std::int64_t>() < 0) {
                    throw std::invalid_argument(id + ": the price in " + code +
                                                " is not a whole number >= 0");
                }
                prices[code] = price;
            }
        }
        try {
            db.Run(
                "INSERT INTO catalog_items (catalog, item_id, position, display_name, "
                "description, prices) VALUES ($1, $2, $3, $4, $5, $6)",
                {catalog, id, std::int64_t{position}, text("DisplayName"), text("Description"),
                 prices.dump()});
        } catch (const StoreError& e) {
            // This catalog was emptied above, so a unique violation is read as an id repeated in
            // the file; other store errors pass through unchanged.
            if (e.UniqueViolation()) {
                throw std::invalid_argument(id + ": listed twice");
            }
            throw;
        }
        ++position;
    }
    return position;
}

}  // namespace aero::server
