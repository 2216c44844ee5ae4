#pragma once

#include <cstdint>
#include <string>

#include "protocol/messages.h"
#include "server/sql.h"
#include "server/store_receipts.h"
#include "server/title_settings.h"

// Balances, grants, the catalog, the inventory and purchases. Each function runs inside the
// caller's transaction and throws Refusal when the rules decline; a refusal leaves the
// transaction to be rolled back, so nothing half-done survives.
namespace aero::server {

protocol::InventoryAnswer GetInventory(Connection& db, const std::string& accountId);

/// An atomic increment with its ledger row; zero, negative and above-cap amounts are refused.
/// A gem grant must carry a store receipt that `receipts` trusts and that was not used before;
/// a rewarded ad's coins count against the daily cap.
protocol::AddCurrencyAnswer AddCurrency(Connection& db, const TitleSettings& title,
                                        const ReceiptVerifier& receipts,
                                        const std::string& accountId,
                                        const protocol::AddCurrencyRequest& request,
                                        std::int64_t now);

protocol::CatalogAnswer GetCatalog(Connection& db, const TitleSettings& title,
                                   const protocol::CatalogRequest& request);

/// One conditional debit, one inventory row under a unique key and one ledger row, together.
protocol::PurchaseAnswer Purchase(Connection& db, const TitleSettings& title,
                                  const std::string& accountId,
                                  const protocol::PurchaseRequest& request, std::int64_t now);

/// Replaces the items of `catalog` with those of a catalog file's text (the game's catalog
/// export format); returns how many were loaded. Bad content throws std::invalid_argument.
int ImportCatalog(Connection& db, const TitleSettings& title, const std::string& catalog,
                  const std::string& fileText);

}  // namespace aero::server
