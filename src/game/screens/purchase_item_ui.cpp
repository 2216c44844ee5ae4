/*
 * Adds a price and two actions to the shared plane panel. Show relies on ShowPlane to accept the
 * item and store it in currentItem, then fills in the price and brings up the model. BuyItem later
 * sends that stored item, so the request is for the plane last accepted.
 */
#include "game/screens/purchase_item_ui.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/backend/ads_manager.h"
#include "game/backend/backend_manager.h"
#include "game/backend/item_list.h"
#include "game/notifications/snackbar.h"

namespace aero {

void PurchaseItemUI::Start() {
    if (Button* buy = buyButton.Get()) {
        buy->onClick.AddListener(*this, [this] { BuyItem(); });
    }
    if (Button* video = watchVideoButton.Get()) {
        video->onClick.AddListener(*this, [this] { ShowVideoAdd(); });
    }
}

void PurchaseItemUI::Show(const std::shared_ptr<Item>& item) {
    // A null item is turned away here too, so it can be dereferenced below.
    if (!ShowPlane(item)) {
        return;
    }
    if (Text* cost = costText.Get()) {
        cost->text = std::to_string(item->cost);
    }
    ShowCurrencyIcon(coinImage, gemImage, item->currency);
    ShowModelAndPanel();
}

void PurchaseItemUI::ShowCurrencyIcon(const Ref<GameObject>& coin, const Ref<GameObject>& gem,
                                      CurrencyCode currency) {
    // Both icons are set on each call, which clears the one left by an earlier item; a currency
    // that is neither hides both.
    if (GameObject* coinIcon = coin.Get()) {
        coinIcon->SetActive(currency == CurrencyCode::CN);
    }
    if (GameObject* gemIcon = gem.Get()) {
        gemIcon->SetActive(currency == CurrencyCode::GM);
    }
}

void PurchaseItemUI::BuyItem() {
    ExtensionMethods::Show(
        Snackbar::MakeSnackbar("Intiate Request for purchase", Snackbar::LENGTH_SHORT), true);
    // currentItem is empty until a Show has succeeded; the message above still appears then, but
    // no request is sent.
    if (BackendManager* backend = BackendManager::instance; backend != nullptr && currentItem) {
        backend->PurchaseItemFromCatalogue(*currentItem);
    }
}

void PurchaseItemUI::ShowVideoAdd() {
    ExtensionMethods::Show(
        Snackbar::MakeSnackbar("Intiate Request for VIDEO AD", Snackbar::LENGTH_SHORT), true);
    if (AdsManager* ads = AdsManager::instance) {
        ads->ShowAd();
    }
}

}  // namespace aero
