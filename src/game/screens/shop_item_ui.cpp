#include "game/screens/shop_item_ui.h"

#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/backend/item_list.h"
#include "game/screens/purchase_item_ui.h"

namespace aero {

void ShopItemUI::Init(std::shared_ptr<Item> item, PurchaseItemUI* purchaseItemUI) {
    _item = std::move(item);
    _purchaseItemUI = purchaseItemUI;
    if (Text* name = _dislayNameText.Get()) {
        name->text = _item->displayName;
    }
    if (Text* cost = _costText.Get()) {
        cost->text = std::to_string(_item->cost);
    }
    if (GameObject* coin = _coinImage.Get()) {
        coin->SetActive(_item->currency == CurrencyCode::CN);
    }
    if (GameObject* gem = _gemImage.Get()) {
        gem->SetActive(_item->currency == CurrencyCode::GM);
    }
    gameObject().SetActive(true);
}

void ShopItemUI::ShowItem() {
    if (PurchaseItemUI* panel = _purchaseItemUI.Get()) {
        panel->Show(_item);
    }
}

}  // namespace aero
