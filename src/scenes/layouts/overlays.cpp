#include "scenes/layouts/overlays.h"

#include <memory>

#include "assets/sprites/ui_sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/backend/backend_data.h"
#include "game/screens/end_game_ui.h"
#include "game/screens/on_top_ui.h"
#include "game/screens/stats_ui.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kPanelColour = UiBuilder::kPanel;
// The header beneath the screens (order 0): it shows over the menu screens too, and where one
// of them puts a panel or a modal's shade over the strip, the screen wins. The fly-ins above
// every screen; notices stay on top (100).
constexpr int kHeaderOrder = -1;
constexpr int kFlyInOrder = 50;
constexpr Vector2 kCounterSize{270.f, 88.f};
constexpr float kCounterGap = 16.f;
constexpr float kMargin = 24.f;
constexpr float kIconSize = 96.f;

GameObject& MakeCanvas(const char* name, int sortOrder) {
    GameObject* object = CreateUIObject(name);
    object->AddComponent<Canvas>()->sortOrder = sortOrder;
    return *object;
}

/// A panel with an icon left of a count, the `fromRight`-th from the top-right corner: clear of
/// the settings panel, which opens from the bottom-left, on the shortest screens.
Text* AddCounter(Transform& strip, const char* name, const char* icon, int fromRight) {
    Image* panel = AddImage(strip, name, "Hud/Panel", kPanelColour);
    const float x = -kMargin - static_cast<float>(fromRight) * (kCounterSize.x + kCounterGap);
    RectTransform& rect = Place(panel->gameObject(), {1, 1}, {1, 1}, kCounterSize, {x, -kMargin});
    Image* symbol = AddImage(rect, "Icon", icon, Color::White());
    Place(symbol->gameObject(), {0, 0.5f}, {0, 0.5f}, {64, 64}, {12, 0});
    Text* count = AddLabel(rect, "Count", "0", 40, Text::Alignment::MiddleLeft);
    Place(count->gameObject(), {0, 0.5f}, {0, 0.5f}, {172, 72}, {86, 0});
    return count;
}

StatsUI* BuildStatsHeader(GameEvents& events, BackendData& profile) {
    GameObject& canvas = MakeCanvas("StatsCanvas", kHeaderOrder);
    GameObject* strip = CreateUIObject("StatsHeader", &canvas.transform());
    Place(*strip, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* stats = canvas.AddComponent<StatsUI>();
    stats->gameEvents = &events;
    stats->backendData = &profile;
    stats->header = strip;
    stats->coinValueText = AddCounter(strip->transform(), "CoinCounter", "Hud/Coin", 2);
    stats->gemValueText = AddCounter(strip->transform(), "GemCounter", "Hud/Gem", 1);
    stats->xpValueText = AddCounter(strip->transform(), "XpCounter", "Hud/Star", 0);
    return stats;
}

/// One flying icon: the sprite at its own colours, letting pointers through.
std::shared_ptr<ObjectTemplate> IconTemplate(const char* name, const char* sprite) {
    return std::make_shared<ObjectTemplate>(
        name,
        [sprite](GameObject& root) {
            auto* image = root.AddComponent<Image>();
            image->sprite = UiSpriteLibrary::Find(sprite);
            image->raycastTarget = false;
            RectTransform::Of(root)->SetSizeDelta({kIconSize, kIconSize});
        },
        [] { return std::make_unique<RectTransform>(); });
}

OnTopUI* BuildFlyIns(GameEvents& events, const StatsUI& stats, Transform& endScreen) {
    // Made once: templates outlive scene reloads, like the assets they serve.
    static const std::shared_ptr<ObjectTemplate> coin = IconTemplate("CoinIcon", "Hud/Coin");
    static const std::shared_ptr<ObjectTemplate> xp = IconTemplate("XpIcon", "Hud/Star");
    static const std::shared_ptr<ObjectTemplate> gem = IconTemplate("GemIcon", "Hud/Gem");

    GameObject& canvas = MakeCanvas("OnTopCanvas", kFlyInOrder);
    GameObject* middle = CreateUIObject("GemsStartPosition", &canvas.transform());
    Place(*middle, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});

    auto* flyIns = canvas.AddComponent<OnTopUI>();
    flyIns->gameEvents = &events;
    flyIns->coinTemplate = coin.get();
    flyIns->xpTemplate = xp.get();
    flyIns->gemsTemplate = gem.get();
    if (const auto* end = endScreen.gameObject().GetComponentInChildren<EndGameUI>(true)) {
        if (Text* value = end->playerCoinCollectedText.Get()) {
            flyIns->coinStartPosition = &value->transform();
        }
        if (Text* value = end->playerXPText.Get()) {
            flyIns->xpStartPosition = &value->transform();
        }
    }
    flyIns->gemsStartPosition = &middle->transform();
    flyIns->coinEndPosition = &stats.coinValueText->transform();
    flyIns->xpEndPosition = &stats.xpValueText->transform();
    flyIns->gemsEndPosition = &stats.gemValueText->transform();
    return flyIns;
}

}  // namespace

Overlays BuildOverlays(GameEvents& events, BackendData& profile, Transform& endScreen) {
    Overlays made;
    made.stats = BuildStatsHeader(events, profile);
    made.flyIns = BuildFlyIns(events, *made.stats, endScreen);
    return made;
}

}  // namespace aero
