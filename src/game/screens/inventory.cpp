/*
 * Runs the owned-items screen on top of ItemBrowser's browsing. OnEnable requests the items and
 * puts the screen in its waiting state; the backend's success event then calls SetUpInventory,
 * which either reveals the browse buttons and the current item or offers a way back. Panel and
 * ShowInPanel give the base class its access to the detail panel.
 */
#include "game/screens/inventory.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/backend/backend_manager.h"
#include "game/notifications/snackbar.h"
#include "game/screens/use_item_ui.h"

namespace aero {
namespace {

void SetShown(GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

template <class T>
void SetShown(const Ref<T>& component, bool shown) {
    if (T* found = component.Get()) {
        SetShown(&found->gameObject(), shown);
    }
}

}  // namespace

void Inventory::Start() {
    ItemBrowser::Start();
    if (BackendManager* backend = BackendManager::instance) {
        backend->OnUserInventorySuccess.AddListener(this, &Inventory::SetUpInventory);
    }
}

void Inventory::OnDestroy() {
    // The subscription lasts through hiding and showing the screen, so it is dropped only here.
    if (BackendManager* backend = BackendManager::instance) {
        backend->OnUserInventorySuccess.RemoveListener(this, &Inventory::SetUpInventory);
    }
}

void Inventory::OnEnable() {
    if (BackendManager* backend = BackendManager::instance) {
        backend->GetUserInventory();
    }
    // ItemBrowser::OnDisable turns the player's model on again, so the two calls must stay paired.
    PlaneDetailUI::ShowPlayerModel(false);
    SetShown(loadingAnimation.Get(), true);
    SetShown(nextButton, false);
    SetShown(lastButton, false);
    SetShown(useItemUI, false);
}

void Inventory::SetUpInventory() {
    // Must come first, since it refreshes the maxIndex tested below.
    SetUp();
    // The wait is over with any answer: an empty inventory must not read as still loading.
    SetShown(loadingAnimation.Get(), false);
    if (maxIndex > 0) {
        SetShown(nextButton, true);
        SetShown(lastButton, true);
        ShowCurrent();
        return;
    }
    // The browse buttons stay hidden from OnEnable, as there is nothing to step through.
    ExtensionMethods::Show(Snackbar::MakeSnackbar("No item in inventory yet!",
                                                  Snackbar::LENGTH_SHORT, [this] { Back(); }),
                           false);
}

PlaneDetailUI* Inventory::Panel() const {
    return useItemUI.Get();
}

void Inventory::ShowInPanel(const std::shared_ptr<Item>& item) {
    if (UseItemUI* panel = useItemUI.Get()) {
        panel->Show(item);
    }
}

}  // namespace aero
