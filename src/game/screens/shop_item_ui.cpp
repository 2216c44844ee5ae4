/*
 * Fills a shop tile from a non-null item and passes the tile's item to the purchase panel when
 * ShowItem runs.
 */
#include "game/screens/shop_item_ui.h"

#include <string>
#include <utility>

#include "engine/ui/text.h"
#include "game/backend/item_list.h"
#include "game/screens/purchase_item_ui.h"

namespace aero {

void ShopItemUI::Init(std::shared_ptr<Item> item, PurchaseItemUI* purchaseItemUI) {
    _purchaseItemUI = purchaseItemUI;
    if (Text* cost = _costText.Get()) {
        cost->text = std::to_string(item->cost);
    }
    PurchaseItemUI::ShowCurrencyIcon(_coinImage, _gemImage, item->currency);
    // Comes last because the move empties `item`, which the cost and currency lines above still
    // read.
    ShowOnTile(std::move(item));
}

void ShopItemUI::ShowItem() {
    if (PurchaseItemUI* panel = _purchaseItemUI.Get()) {
        panel->Show(_item);
    }
}

}  // namespace aero
