/*
 * Steps through an item list for screens that supply the list and panel through virtual methods.
 * SetUp must run after the list changes, because the Load methods wrap by the stored maxIndex,
 * while ShowCurrent checks the live count before it reads an item.
 */
#include "game/screens/item_browser.h"

#include "engine/ui/button.h"
#include "game/backend/item_list.h"
#include "game/screens/canvas_manager.h"
#include "game/screens/plane_detail_ui.h"

namespace aero {

void ItemBrowser::Start() {
    if (Button* last = lastButton.Get()) {
        last->onClick.AddListener(*this, [this] { LoadLastItem(); });
    }
    if (Button* next = nextButton.Get()) {
        next->onClick.AddListener(*this, [this] { LoadNextItem(); });
    }
    if (Button* back = backButton.Get()) {
        back->onClick.AddListener(*this, [this] { Back(); });
    }
}

void ItemBrowser::OnDisable() {
    if (PlaneDetailUI* panel = Panel()) {
        panel->RemoveModel();
    }
    PlaneDetailUI::ShowPlayerModel(true);
}

void ItemBrowser::LoadNextItem() {
    if (currentIndex < maxIndex) {
        ++currentIndex;
    }
    // Wraps past the end: with three items, 2 becomes 3 and then 0. An empty list stays at 0.
    if (currentIndex == maxIndex) {
        currentIndex = 0;
    }
    ShowCurrent();
}

void ItemBrowser::LoadLastItem() {
    if (currentIndex >= 0) {
        --currentIndex;
    }
    // Wraps before the start: with three items, 0 becomes -1 and then 2. An empty list leaves -1,
    // which ShowCurrent ignores and SetUp resets.
    if (currentIndex < 0) {
        currentIndex = maxIndex - 1;
    }
    ShowCurrent();
}

void ItemBrowser::Back() {
    if (CanvasManager* screens = CanvasManager::instance) {
        screens->Back();
    }
}

void ItemBrowser::SetUp() {
    const ItemList* items = Items();
    maxIndex = items != nullptr ? static_cast<int>(items->Count()) : 0;
    if (currentIndex < 0 || currentIndex >= maxIndex) {
        currentIndex = 0;
    }
}

void ItemBrowser::ShowCurrent() {
    const ItemList* items = Items();
    if (items == nullptr || currentIndex < 0 || currentIndex >= static_cast<int>(items->Count())) {
        return;
    }
    ShowInPanel(items->At(static_cast<std::size_t>(currentIndex)));
}

}  // namespace aero
