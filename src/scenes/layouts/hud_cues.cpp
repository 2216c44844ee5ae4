/*
 * Builds the cues laid over the in-game display and connects them to the game's events and to the
 * panels they must respect. BuildHudCues makes the hint card first, because its rectangle later
 * joins the panels that HudClearance watches. The markers, hit flash and clearance layers each
 * fill the whole area. Their components are added before their fields are set, which works because
 * BuildHud calls in while its root is inactive.
 */
#include "scenes/layouts/hud_cues.h"

#include <array>
#include <utility>

#include "assets/sprites/ui_sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/controls_hint.h"
#include "game/screens/enemy_markers.h"
#include "game/screens/hit_flash.h"
#include "game/screens/hud_clearance.h"
#include "scenes/config/game_layers.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kPanelColour = UiBuilder::kPanel;
// The enemies' own red, so an arrow reads as "an enemy there".
constexpr Color kMarkerColour{0.93f, 0.2f, 0.16f};
// Alpha starts at zero, so a glow is fully transparent until something raises it.
constexpr Color kGlowColour{0.95f, 0.12f, 0.08f, 0.f};
constexpr float kGlowDepth = 150.f;

// Anchors on opposite corners with a zero size delta make the object follow its parent's size.
GameObject& Stretched(Transform& parent, const char* name) {
    GameObject* object = CreateUIObject(name, &parent);
    Place(*object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    return *object;
}

/// The hint card, below the clock and the corner panels on every window shape.
RectTransform& BuildHintCard(Transform& area, GameEvents& events) {
    Image* card = AddImage(area, "ControlsHintCard", "Hud/Panel", kPanelColour);
    // The health panel ends 152 + 96 = 248 below the top edge, so starting at 270 leaves 22 clear.
    RectTransform& rect = Place(card->gameObject(), {0.5f, 1}, {0.5f, 1}, {820, 130}, {0, -270});
    Text* text = AddLabel(rect, "Text", "", 28, Text::Alignment::MiddleCenter);
    Place(text->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0});

    // Nothing wakes until its references are in place.
    Engine::ConstructionScope scope(Engine::Current());
    // Kept off the card, so that hiding the card does not switch off the component that shows it.
    // Being outside the inactive root, it needs the scope to delay its waking.
    auto* hint = GameObject::Create("ControlsHint")->AddComponent<ControlsHint>();
    hint->gameEvents = &events;
    hint->panel = &card->gameObject();
    hint->text = text;
    card->gameObject().SetActive(false);
    return rect;
}

void BuildHitFlash(Transform& area, GameEvents& events) {
    GameObject& layer = Stretched(area, "HitFlash");
    auto* flash = layer.AddComponent<HitFlash>();
    flash->gameEvents = &events;
    flash->projectileMask = LayerMask::Of(GameLayers::kEnemyProjectile);
    struct Edge {
        const char* sprite;
        Vector2 anchorMin, anchorMax, pivot, size;
    };
    // Each glow stretches along its edge and has a fixed depth inward: the left one's anchors span
    // the full height, and its size {150, 0} adds only width. The order here is also the slot
    // order in HitFlash.
    const std::array<Edge, 4> edges{{
        {"Hud/EdgeGlowLeft", {0, 0}, {0, 1}, {0, 0.5f}, {kGlowDepth, 0}},
        {"Hud/EdgeGlowRight", {1, 0}, {1, 1}, {1, 0.5f}, {kGlowDepth, 0}},
        {"Hud/EdgeGlowBottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, kGlowDepth}},
        {"Hud/EdgeGlowTop", {0, 1}, {1, 1}, {0.5f, 1}, {0, kGlowDepth}},
    }};
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Edge& edge = edges[i];
        Image* glow = AddImage(layer.transform(), edge.sprite, edge.sprite, kGlowColour);
        Place(glow->gameObject(), edge.anchorMin, edge.anchorMax, edge.pivot, edge.size, {0, 0});
        glow->gameObject().SetActive(false);
        flash->edges[i] = glow;
    }
}

}  // namespace

void BuildHudCues(Transform& area, GameEvents& events, std::vector<Ref<RectTransform>> panels) {
    RectTransform& hint = BuildHintCard(area, events);

    auto* markers = Stretched(area, "EnemyMarkers").AddComponent<EnemyMarkers>();
    markers->markerSprite = UiSpriteLibrary::Find("Hud/EnemyMarker");
    markers->markerColour = kMarkerColour;
    // Copied before the hint card is added, so the arrows avoid only the caller's panels: four
    // from BuildHud, against five for HudClearance.
    markers->avoid = panels;

    BuildHitFlash(area, events);

    panels.emplace_back(&hint);
    Stretched(area, "HudClearance").AddComponent<HudClearance>()->panels = std::move(panels);
}

}  // namespace aero
