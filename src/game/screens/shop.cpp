/*
 * Requests the catalogue whenever the screen is enabled and leaves the showing to SetUpShop, which
 * the success event calls.
 */
#include "game/screens/shop.h"

#include "engine/core/game_object.h"
#include "game/backend/backend_manager.h"
#include "game/flow/game_events.h"
#include "game/screens/purchase_item_ui.h"

namespace aero {

void Shop::Awake() {
    // Subscribed ahead of the request in OnEnable, because a cached catalogue is answered at once
    // and that answer would otherwise go unheard.
    if (gameEvents != nullptr) {
        gameEvents->OnUserShopSuccess.AddListener(this, &Shop::SetUpShop);
    }
}

void Shop::OnDestroy() {
    if (gameEvents != nullptr) {
        gameEvents->OnUserShopSuccess.RemoveListener(this, &Shop::SetUpShop);
    }
}

void Shop::OnEnable() {
    if (BackendManager* backend = BackendManager::instance) {
        backend->GetUserCatalogue();
    }
    PlaneDetailUI::ShowPlayerModel(false);
}

void Shop::SetUpShop() {
    // Must precede ShowCurrent, which relies on the catalogue's size being up to date.
    SetUp();
    if (GameObject* loading = loadingAnimation.Get()) {
        loading->SetActive(false);
    }
    ShowCurrent();
}

PlaneDetailUI* Shop::Panel() const {
    return purchaseItemUI.Get();
}

void Shop::ShowInPanel(const std::shared_ptr<Item>& item) {
    if (PurchaseItemUI* panel = purchaseItemUI.Get()) {
        panel->Show(item);
    }
}

}  // namespace aero
