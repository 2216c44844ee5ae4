/*
 * Shows an owned plane in the detail panel and puts it to use on a click. The model and panel
 * appear only if ShowPlane accepts the item.
 */
#include "game/screens/use_item_ui.h"

#include "engine/ui/button.h"
#include "game/backend/item_list.h"
#include "game/notifications/snackbar.h"
#include "game/plane/plane_data.h"

namespace aero {

void UseItemUI::Start() {
    if (Button* use = useButton.Get()) {
        use->onClick.AddListener(*this, [this] { UseItem(); });
    }
}

void UseItemUI::Show(const std::shared_ptr<Item>& item) {
    if (ShowPlane(item)) {
        ShowModelAndPanel();
    }
}

void UseItemUI::UseItem() {
    // Both are needed: planeData for the interaction and currentItem for the name in the message.
    if (planeData == nullptr || currentItem == nullptr) {
        return;
    }
    planeData->Interaction();
    ExtensionMethods::Show(Snackbar::MakeSnackbar("Plane " + currentItem->displayName + " in use",
                                                  Snackbar::LENGTH_SHORT),
                           true);
    ShowPlayerModel(false);
}

}  // namespace aero
