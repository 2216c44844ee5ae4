/*
 * Links an inventory tile to its detail panel: Init stores both item and panel, and ShowItem later
 * opens one in the other.
 */
#include "game/screens/inventory_item_ui.h"

#include <utility>

#include "game/screens/use_item_ui.h"

namespace aero {

void InventoryItemUI::Init(std::shared_ptr<Item> item, UseItemUI* useItemUI) {
    _useItemUI = useItemUI;
    ShowOnTile(std::move(item));
}

void InventoryItemUI::ShowItem() {
    if (UseItemUI* panel = _useItemUI.Get()) {
        panel->Show(_item);
    }
}

}  // namespace aero
