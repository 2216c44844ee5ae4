#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_assets.h"
#include "game/screens/inventory.h"
#include "game/screens/use_item_ui.h"
#include "scenes/layouts/plane_detail_layout.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {

void BuildInventoryScreen(const ScreenSite& site) {
    using UiBuilder::Place;
    // Hidden until first shown: the inventory wakes, asks and subscribes on its first visit.
    site.screen.gameObject().SetActive(false);
    GameObject* root = CreateUIObject("Inventory", &site.screen);
    Place(*root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    UseItemUI* use = nullptr;
    const PlaneDetailLayout::Built built = PlaneDetailLayout::Build(
        root->transform(), "INVENTORY",
        [&use](GameObject& panel) -> PlaneDetailUI& {
            use = panel.AddComponent<UseItemUI>();
            return *use;
        },
        site.planes);

    Text* owned = UiBuilder::AddLabel(*built.footer, "OwnedNote", "IN YOUR HANGAR", 24,
                                      Text::Alignment::MiddleCenter);
    owned->color = {0.42f, 0.44f, 0.5f};
    Place(owned->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {360, 50}, {0, -22});
    use->useButton =
        PlaneDetailLayout::AddFooterButton(*built.footer, "UseButton", "USE PLANE", 0, 340, true);

    auto* inventory = root->AddComponent<Inventory>();
    inventory->inventory = &site.backend.inventory;
    inventory->useItemUI = use;
    inventory->loadingAnimation = built.loading;
    inventory->lastButton = built.lastButton;
    inventory->nextButton = built.nextButton;
    inventory->backButton = built.backButton;
}

}  // namespace aero
