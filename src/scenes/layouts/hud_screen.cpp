#include "scenes/layouts/hud_screen.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/main_game_ui.h"
#include "scenes/layouts/hud_cues.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

// Opaque: the sea and rocks beneath never show through; HudClearance fades a panel over a plane.
constexpr Color kPanelColour = UiBuilder::kPanel;
constexpr Color kCoinColour = Color::White();  // the icons carry their own colours
constexpr Color kHeartColour = Color::White();
constexpr Color kRingColour{0.16f, 0.18f, 0.24f, 0.55f};
constexpr Color kFillColour = UiBuilder::kGold;
// Just above the on-screen missile button, from the bottom-right corner.
constexpr Vector2 kGaugeCentre{-420.f, 590.f};
constexpr float kGaugeSize = 130.f;

struct Counter {
    RectTransform* panel = nullptr;
    Text* count = nullptr;
};

/// A rounded panel with an icon left of a count, top-left of the screen.
Counter AddCounter(Transform& screen, const char* name, const char* icon, Color iconColour,
                   float y) {
    Image* panel = AddImage(screen, name, "Hud/Panel", kPanelColour);
    RectTransform& rect = Place(panel->gameObject(), {0, 1}, {0, 1}, {300, 96}, {40, y});
    Image* symbol = AddImage(rect, "Icon", icon, iconColour);
    Place(symbol->gameObject(), {0, 0.5f}, {0, 0.5f}, {72, 72}, {14, 0});
    Text* count = AddLabel(rect, "Count", "0", 56, Text::Alignment::MiddleLeft);
    Place(count->gameObject(), {0, 0.5f}, {0, 0.5f}, {196, 80}, {100, 0});
    return {&rect, count};
}

}  // namespace

MainGameUI* BuildHud(Transform& mainGameScreen, GameEvents& events) {
    GameObject* root = CreateUIObject("MainGameUI", &mainGameScreen);
    // Held inactive until wired, so the display's first opening already has its labels.
    root->SetActive(false);
    RectTransform& area = *RectTransform::Of(*root);
    area.SetAnchors({0, 0}, {1, 1});
    area.SetSizeDelta({0, 0});
    area.SetAnchoredPosition({0, 0});

    const Counter coins = AddCounter(area, "CoinPanel", "Hud/Coin", kCoinColour, -40);
    const Counter health = AddCounter(area, "HealthPanel", "Hud/Heart", kHeartColour, -152);

    Image* clockPanel = AddImage(area, "TimePanel", "Hud/Panel", kPanelColour);
    RectTransform& clock =
        Place(clockPanel->gameObject(), {0.5f, 1}, {0.5f, 1}, {280, 88}, {0, -40});
    Text* time = AddLabel(clock, "Time", "0", 52, Text::Alignment::MiddleCenter);
    time->text = "00:00:00";
    Place(time->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {260, 80}, {0, 0});

    Image* ring = AddImage(area, "MissileCircle", "Hud/MissileRing", kRingColour);
    RectTransform& gauge =
        Place(ring->gameObject(), {1, 0}, {0.5f, 0.5f}, {kGaugeSize, kGaugeSize}, kGaugeCentre);
    Image* fill = AddImage(gauge, "MissileFillCircle", "Hud/MissileFill", kFillColour);
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Radial360;
    fill->fillOrigin = 2;  // from the top, clockwise, like a clock hand
    fill->fillClockwise = true;
    Place(fill->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {kGaugeSize - 20, kGaugeSize - 20},
          {0, 0});

    BuildHudCues(area, events, {coins.panel, health.panel, &clock, &gauge});

    auto* hud = root->AddComponent<MainGameUI>();
    hud->gameEvents = &events;
    hud->coinText = coins.count;
    hud->healthText = health.count;
    hud->timestampText = time;
    hud->missileFillCircle = fill;
    hud->missileCircle = &ring->transform();
    root->SetActive(true);
    return hud;
}

void BuildMainGameScreen(const ScreenSite& site) {
    BuildHud(site.screen, site.events);
}

}  // namespace aero
