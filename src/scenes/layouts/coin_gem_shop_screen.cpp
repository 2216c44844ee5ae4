#include <iterator>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/iap/coin_gem_shop.h"
#include "game/iap/iap_gem_item.h"
#include "game/iap/product_name.h"
#include "game/iap/purchase_prompt_panel.h"
#include "game/sound/ui_button_sound.h"
#include "scenes/layouts/screen_heading.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddButton;
using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kWhite{1.f, 1.f, 1.f, 1.f};
constexpr Color kTileColour = UiBuilder::kPanel;
constexpr Color kPriceColour{0.05f, 0.45f, 0.5f, 1.f};
constexpr Color kBackColour = UiBuilder::kPrimary;
constexpr Color kBuyColour = UiBuilder::kSecondary;

/// Above the screens, below the snackbar (100), which reports how the purchase went.
constexpr int kPromptSortOrder = 50;

// The packs in the order the shop shows them, cheapest first.
constexpr ProductName kTiles[] = {ProductName::Gems_20, ProductName::Gems_75, ProductName::Gems_120,
                                  ProductName::Gems_250, ProductName::Gems_1000};
constexpr int kTileCount = static_cast<int>(std::size(kTiles));
// The row spans the screen less this margin on each side; on the narrowest (portrait) canvas,
// about 980 units wide, a tile is still wide enough for "EUR 14,99 €".
constexpr float kRowMargin = 12.f;
constexpr float kTileGap = 10.f;
constexpr float kTileHeight = 420.f;

constexpr int kGemsByTile[] = {20, 75, 120, 250, 1000};

void Stretch(GameObject& object, Vector2 inset) {
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset.x, -2 * inset.y}, {0, 0});
}

/// Tile `index` of the row: a gem, the amount, "GEMS" and the price, with the scene's texts
/// shown until the store's prices arrive.
IAPGemItem* AddTile(Transform& row, int index) {
    Image* face = AddImage(row, "GemTile", "Menu/Panel", kTileColour, true);
    const float share = 1.f / kTileCount;
    Place(face->gameObject(), {share * index, 0}, {share * (index + 1), 1}, {0.5f, 0.5f},
          {-kTileGap, 0}, {0, 0});
    Transform& tile = face->transform();

    Image* gem = AddImage(tile, "Gem", "Hud/Gem", kWhite);
    Place(gem->gameObject(), {0.5f, 1}, {0.5f, 1}, {120, 120}, {0, -36});

    Text* amount = AddLabel(tile, "GemAmount", std::to_string(kGemsByTile[index]), 56,
                            Text::Alignment::MiddleCenter);
    Place(amount->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-24, 70}, {0, -172});
    Text* caption = AddLabel(tile, "GemsCaption", "GEMS", 24, Text::Alignment::MiddleCenter);
    Place(caption->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-24, 34}, {0, -244});

    Text* cost = AddLabel(tile, "Cost", "-", 23, Text::Alignment::MiddleCenter);
    cost->color = kPriceColour;
    // Wide as the face allows: the price is the widest label of the narrowest tile.
    Place(cost->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-20, 44}, {0, 30});

    auto* item = face->gameObject().AddComponent<IAPGemItem>();
    // A tile is pressed like a button but is none, so the scene's pass that gives every button
    // its click leaves it out.
    face->gameObject().AddComponent<UIButtonSound>()->SetSoundType(UISoundType::button_default);
    item->productName = kTiles[index];
    item->gemAmountText = amount;
    item->costText = cost;
    return item;
}

/// The sandbox store's question on a canvas of its own, over every screen.
void BuildPurchasePrompt() {
    GameObject* root = CreateUIObject("PurchasePromptCanvas");
    root->AddComponent<Canvas>()->sortOrder = kPromptSortOrder;
    // Held inactive until wired, so the panel's behaviour wakes with its fields set.
    root->SetActive(false);

    // Covers the screen and takes its pointers, so nothing behind is pressed meanwhile.
    Image* dim = AddImage(root->transform(), "PurchasePrompt", "Shop/Shade", kWhite, true);
    Stretch(dim->gameObject(), {0, 0});
    Image* face = AddImage(dim->transform(), "PromptPanel", "Menu/Panel", kTileColour, true);
    Place(face->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {900, 400}, {0, 0});
    Text* store = AddLabel(face->transform(), "StoreName", "SANDBOX STORE", 24,
                           Text::Alignment::MiddleCenter);
    store->color = kPriceColour;
    Place(store->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 40}, {0, -28});
    Text* question = AddLabel(face->transform(), "Question", "", 40, Text::Alignment::MiddleCenter);
    Place(question->gameObject(), {0, 1}, {1, 1}, {0.5f, 1}, {-60, 120}, {0, -74});
    Button* buy = AddButton(face->transform(), "BuyButton", "BUY", kBuyColour, {0.5f, 0},
                            {300, 110}, {170, 90}, 40);
    Button* cancel = AddButton(face->transform(), "CancelButton", "CANCEL", kBackColour, {0.5f, 0},
                               {300, 110}, {-170, 90}, 40);

    auto* prompt = root->AddComponent<PurchasePromptPanel>();
    prompt->panel = &dim->gameObject();
    prompt->questionText = question;
    prompt->buyButton = buy;
    prompt->cancelButton = cancel;
    root->SetActive(true);
}

}  // namespace

void BuildCoinGemShopScreen(const ScreenSite& site) {
    GameObject* root = CreateUIObject("CoinGemShop", &site.screen);
    root->SetActive(false);
    Stretch(*root, {0, 0});
    Transform& area = root->transform();

    Button* back = ScreenHeading::Add(*root, "GEM SHOP");

    GameObject* row = CreateUIObject("GemTiles", &area);
    Place(*row, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-2 * kRowMargin, kTileHeight}, {0, -60});
    for (int i = 0; i < kTileCount; ++i) {
        AddTile(row->transform(), i);
    }

    auto* shop = root->AddComponent<CoinGemShop>();
    shop->backButton = back;
    root->SetActive(true);

    BuildPurchasePrompt();
}

}  // namespace aero
