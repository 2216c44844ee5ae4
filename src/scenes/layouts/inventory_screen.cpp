/*
 * Builds the inventory screen from the shared plane-detail layout, adding to its footer an
 * ownership note and the button that uses a plane. It then links the browser to the backend's
 * inventory and to the detail panel.
 */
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
    const auto built = PlaneDetailLayout::BuildScreen<UseItemUI, Inventory>(
        site.screen, "Inventory", "INVENTORY", site.planes);

    Text* owned = UiBuilder::AddLabel(*built.footer, "OwnedNote", "IN YOUR HANGAR", 24,
                                      Text::Alignment::MiddleCenter);
    owned->color = {0.42f, 0.44f, 0.5f};
    UiBuilder::Place(owned->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {360, 50}, {0, -22});
    // The layout's footer comes without this button, so the panel's pointer to it has to be set
    // here.
    built.panel->useButton =
        PlaneDetailLayout::AddFooterButton(*built.footer, "UseButton", "USE PLANE", 0, 340, true);

    built.browser->inventory = &site.backend.inventory;
    built.browser->useItemUI = built.panel;
}

}  // namespace aero
