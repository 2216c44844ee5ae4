#include "game/screens/inventory_item_ui.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/backend/item_list.h"
#include "game/screens/use_item_ui.h"

namespace aero {

void InventoryItemUI::Init(std::shared_ptr<Item> item, UseItemUI* useItemUI) {
    _item = std::move(item);
    _useItemUI = useItemUI;
    if (Text* name = _dislayNameText.Get()) {
        name->text = _item->displayName;
    }
    gameObject().SetActive(true);
}

void InventoryItemUI::ShowItem() {
    if (UseItemUI* panel = _useItemUI.Get()) {
        panel->Show(_item);
    }
}

}  // namespace aero
