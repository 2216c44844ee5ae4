/*
 * Builds the plane shop on the shared plane detail layout, adding a price line and two buttons to
 * the card's footer. The layout creates the PurchaseItemUI and the Shop, and this code fills in
 * the fields specific to buying.
 */
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_assets.h"
#include "game/screens/purchase_item_ui.h"
#include "game/screens/shop.h"
#include "scenes/layouts/plane_detail_layout.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {

void BuildShopScreen(const ScreenSite& site) {
    using UiBuilder::Place;
    const auto built = PlaneDetailLayout::BuildScreen<PurchaseItemUI, Shop>(
        site.screen, "Shop", "PLANE SHOP", site.planes);
    PurchaseItemUI& purchase = *built.panel;

    Transform& footer = *built.footer;
    GameObject* price = CreateUIObject("Price", &footer);
    RectTransform& priceRect = Place(*price, {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {300, 60}, {0, -12});
    Image* coin = UiBuilder::AddImage(priceRect, "CoinImage", "Hud/Coin", Color::White());
    Place(coin->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {56, 56}, {0, 0});
    Image* gem = UiBuilder::AddImage(priceRect, "GemImage", "Hud/Gem", Color::White());
    Place(gem->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {56, 56}, {0, 0});
    // Coin and gem occupy the same spot, so only one should be active at a time; the coin is the
    // one shown at first.
    gem->gameObject().SetActive(false);
    Text* cost = UiBuilder::AddLabel(priceRect, "CostText", "", 40, Text::Alignment::MiddleLeft);
    // Starts 70 units in, 14 past the icon, and takes the remaining 230 of the strip's 300.
    Place(cost->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-70, 56}, {70, 0});

    purchase.costText = cost;
    purchase.coinImage = &coin->gameObject();
    purchase.gemImage = &gem->gameObject();
    purchase.buyButton =
        PlaneDetailLayout::AddFooterButton(footer, "BuyButton", "BUY", -115, 220, true);
    // Centres at -115 and 115 with widths of 220 leave 10 units between the buttons.
    purchase.watchVideoButton =
        PlaneDetailLayout::AddFooterButton(footer, "WatchVideoButton", "WATCH AD", 115, 220, false);

    Shop& shop = *built.browser;
    // `site` may be a temporary, but these are addresses of the scene assets it refers to, which
    // must outlive the shop.
    shop.gameEvents = &site.events;
    shop.shop = &site.backend.shop;
    shop.purchaseItemUI = &purchase;
}

}  // namespace aero
