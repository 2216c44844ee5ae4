/*
 * Keeps the coin and gem balances, the shop and the owned items in step with the backend. Requests
 * are answered later, and their success handlers write the cache before they raise the event that
 * tells the screens. The catalog has to be read before the inventory, because owned items are
 * looked up in the shop cache. Balances and owned items both come from the client's GetInventory,
 * read by different handlers. A purchase changes no cached item or balance itself but asks for
 * both again.
 */
#include <memory>

#include "game/backend/backend_client.h"
#include "game/backend/backend_manager.h"
#include "game/flow/game_events.h"

namespace aero {

namespace {

constexpr const char* kShopCatalog = "Shop";
/// The ledger's reason for the gems of a bought pack.
constexpr const char* kGemPackReason = "gem_pack";

}  // namespace

void BackendManager::GetVirtualCurrency() {
    Client().GetInventory(Call(&BackendManager::OnGetUserInventorySucess),
                          Call(&BackendManager::OnGetUserInventoryError));
}

void BackendManager::OnGetUserInventorySucess(const protocol::InventoryAnswer& result) {
    // A currency missing from the answer keeps its cached amount, and the notice below is raised
    // all the same.
    if (const auto coins = result.balances.find(CurrencyType::coinCode);
        coins != result.balances.end()) {
        backendData->coins = static_cast<int>(coins->second);
    }
    if (const auto gems = result.balances.find(CurrencyType::gemCode);
        gems != result.balances.end()) {
        backendData->gems = static_cast<int>(gems->second);
    }
    OnVirtualCurrencyUpdate.Invoke();
}

void BackendManager::OnGetUserInventoryError(const std::string& error) {
    ShowShortSnackbar("Currency update error :" + error);
}

void BackendManager::AddVirtualCurrency(int amount, CurrencyCode code) {
    Client().AddCurrency(amount, CurrencyName(code),
                         Call(&BackendManager::AddVirtualCurrencySuccess),
                         Call(&BackendManager::OnBackendError));
}

void BackendManager::AddVirtualCurrencyForReason(int amount, CurrencyCode code,
                                                 const std::string& reason) {
    // Must come before the grant, because the client attaches the reason to the next AddCurrency
    // and then forgets it. A later plain grant does not carry it.
    Client().PrepareNextGrant(reason);
    AddVirtualCurrency(amount, code);
}

void BackendManager::AddVirtualCurrency(int amount, CurrencyCode code,
                                        const protocol::StoreReceipt& receipt) {
    // Set and used up in this one call, so no other grant can take the receipt.
    Client().PrepareNextGrant(kGemPackReason, receipt);
    AddVirtualCurrency(amount, code);
}

void BackendManager::AddVirtualCurrencySuccess(const protocol::AddCurrencyAnswer& result) {
    // The answer holds the resulting balance, not the amount added, so it replaces the cached
    // figure: 100 coins and a grant of 50 come back as 150.
    if (result.currencyCode == CurrencyName(CurrencyCode::CN)) {
        backendData->coins = static_cast<int>(result.balance);
    }
    if (result.currencyCode == CurrencyName(CurrencyCode::GM)) {
        backendData->gems = static_cast<int>(result.balance);
        gameEvents->OnAnimateGems.Invoke();
    }
    OnVirtualCurrencyUpdate.Invoke();
}

void BackendManager::GetUserCatalogue() {
    // A filled shop stands for a finished read. After a failed read or an empty catalog it is
    // still empty, so the next call asks the server again.
    if (!shop->Empty()) {
        gameEvents->OnUserShopSuccess.Invoke();
        return;
    }
    Client().GetCatalog(kShopCatalog, Call(&BackendManager::UserCatalogueSucess),
                        Call(&BackendManager::UserCatalogueError));
}

void BackendManager::UserCatalogueSucess(const protocol::CatalogAnswer& result) {
    // The shop stays empty until the first answer, so two reads can be under way at once. Clearing
    // lets the later answer replace the earlier one.
    shop->Clear();
    for (const protocol::CatalogItem& entry : result.items) {
        auto item = std::make_shared<Item>();
        item->id = entry.itemId;
        item->displayName = entry.displayName;
        item->description = entry.description;
        // A gem price wins over a coin price.
        if (const auto coins = entry.prices.find(CurrencyName(CurrencyCode::CN));
            coins != entry.prices.end()) {
            item->cost = static_cast<int>(coins->second);
            item->currency = CurrencyCode::CN;
        }
        // Runs after the coin lookup so that it can overwrite it: prices of 500 CN and 5 GM leave
        // a cost of 5 in GM. With neither price the item keeps its defaults, 0 in CN.
        if (const auto gems = entry.prices.find(CurrencyName(CurrencyCode::GM));
            gems != entry.prices.end()) {
            item->cost = static_cast<int>(gems->second);
            item->currency = CurrencyCode::GM;
        }
        shop->Add(entry.itemId, std::move(item));
    }
    GetUserInventory();
    gameEvents->OnUserShopSuccess.Invoke();
}

void BackendManager::UserCatalogueError(const std::string& error) {
    ShowShortSnackbar("Network error :" + error);
}

void BackendManager::GetUserInventory() {
    // Before any purchase the cached inventory is good enough to show while the read runs.
    if (!didPuchaseHappened) {
        // Listeners can hear this twice for one read, now for the cached list and again when the
        // answer arrives.
        OnUserInventorySuccess.Invoke();
    }
    Client().GetInventory(Call(&BackendManager::UserInventorySuccess),
                          Call(&BackendManager::UserInventoryError));
}

void BackendManager::UserInventorySuccess(const protocol::InventoryAnswer& result) {
    inventory->Clear();
    for (const protocol::ItemInstance& owned : result.items) {
        // An owned id that the shop does not know is left out. Several instances of one item give
        // a single entry, because Add keeps the first.
        if (std::shared_ptr<Item> item = shop->Find(owned.itemId)) {
            inventory->Add(owned.itemId, std::move(item));
        }
    }
    OnUserInventorySuccess.Invoke();
}

void BackendManager::UserInventoryError(const std::string& error) {
    OnBackendError(error);
}

void BackendManager::PurchaseItemFromCatalogue(const Item& item) {
    // Decided from the cached inventory alone; for an item found there no request is sent.
    if (inventory->Contains(item.id)) {
        ShowShortSnackbar("You already purchased this item, check inventory");
        return;
    }
    Client().Purchase(item.id, item.cost, CurrencyName(item.currency),
                      Call(&BackendManager::OnPurchaseSucess),
                      Call(&BackendManager::OnPurchaseError));
}

void BackendManager::OnPurchaseSucess(const protocol::PurchaseAnswer&) {
    ShowShortSnackbar("Purchase Successfull - check inventory");
    // Set before GetUserInventory, which would otherwise first announce the cached list that still
    // lacks the new item.
    didPuchaseHappened = true;
    GetUserInventory();
    GetVirtualCurrency();
}

void BackendManager::OnPurchaseError(const std::string& error) {
    ShowShortSnackbar("Network error :" + error);
}

}  // namespace aero
