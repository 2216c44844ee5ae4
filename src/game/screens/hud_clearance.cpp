/*
 * Fades display panels that lie over a plane and restores them afterwards. Collect records each
 * panel's graphics with their alphas, LateUpdate tests the planes' canvas points against each
 * panel's grown box and steps its opacity, and Apply writes the result to the graphics. The
 * entries of _faded follow the order of panels, which is what lets Opacity take a panel's index.
 */
#include "game/screens/hud_clearance.h"

#include <algorithm>

#include "engine/camera/camera_brain.h"
#include "engine/core/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/plane/plane_controller.h"
#include "game/screens/view_projection.h"

namespace aero {
namespace {

/// A rect's world box grown by `radius` on every side: a plane's centre inside it means the
/// plane's disc touches the rect.
struct GrownBox {
    GrownBox(const RectTransform& rect, float radius) {
        const auto corners = rect.WorldCorners();
        // Taking the minimum and maximum keeps left below right and bottom below top even when a
        // mirrored rect swaps its corners. With radius 70, a panel from x 100 to 300 covers 30 to
        // 370.
        left = std::min(corners[0].x, corners[2].x) - radius;
        right = std::max(corners[0].x, corners[2].x) + radius;
        bottom = std::min(corners[0].y, corners[2].y) - radius;
        top = std::max(corners[0].y, corners[2].y) + radius;
    }
    bool Contains(Vector2 point) const {
        return point.x >= left && point.x <= right && point.y >= bottom && point.y <= top;
    }
    float left, right, bottom, top;
};

}  // namespace

float HudClearance::Opacity(std::size_t index) const {
    // Before the first Collect, or past the end, a panel counts as opaque.
    return index < _faded.size() ? _faded[index].opacity : 1.f;
}

void HudClearance::Collect() {
    _faded.clear();
    for (const Ref<RectTransform>& rect : panels) {
        Faded panel;
        panel.rect = rect;
        if (const RectTransform* target = rect.Get()) {
            for (Graphic* graphic : target->gameObject().GetComponentsInChildren<Graphic>(true)) {
                panel.graphics.emplace_back(graphic);
                panel.alphas.push_back(graphic->color.a);
            }
        }
        // A panel with no target still gets an entry; otherwise the sizes would never match and
        // LateUpdate would collect again every frame.
        _faded.push_back(std::move(panel));
    }
}

void HudClearance::LateUpdate() {
    if (_faded.size() != panels.size()) {
        Collect();
    }
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr) {
        return;
    }
    const Vector2 size = canvas->RootCanvas().RootRect().Size();
    std::vector<Vector2> planes = ViewProjection::EnemyPoints(size);
    if (const PlaneController* player = PlaneController::Instance) {
        if (auto point = ViewProjection::ToCanvas(CameraBrain::Current().Output(),
                                                  player->transform().Position(), size)) {
            planes.push_back(*point);
        }
    }
    // The share of the fade this frame covers: with fadedAlpha 0.2, fadeSeconds 0.2 and a frame of
    // 0.05 s it is 0.2, so a full fade takes four frames.
    const float step = (1.f - fadedAlpha) * Time::DeltaTime() / fadeSeconds;
    for (Faded& panel : _faded) {
        const RectTransform* rect = panel.rect.Get();
        if (rect == nullptr || !rect->gameObject().ActiveInHierarchy()) {
            continue;
        }
        // The box once a panel, not once a plane: a crowded sky has dozens on screen.
        const GrownBox box(*rect, planeRadius);
        const bool covering = std::any_of(planes.begin(), planes.end(),
                                          [&](Vector2 point) { return box.Contains(point); });
        const float target = covering ? fadedAlpha : 1.f;
        // Clamping to the target stops the last step from overshooting, and lets the exact
        // comparison below find a settled panel.
        const float opacity = panel.opacity < target ? std::min(target, panel.opacity + step)
                                                     : std::max(target, panel.opacity - step);
        if (opacity != panel.opacity) {
            panel.opacity = opacity;
            Apply(panel);
        }
    }
}

void HudClearance::OnDisable() {
    // No LateUpdate will bring the panels back while this is disabled, so they return to full
    // opacity at once.
    for (Faded& panel : _faded) {
        panel.opacity = 1.f;
        Apply(panel);
    }
}

void HudClearance::Apply(const Faded& panel) {
    for (std::size_t i = 0; i < panel.graphics.size(); ++i) {
        if (Graphic* graphic = panel.graphics[i].Get()) {
            // Always worked out from the recorded alpha, so repeated fades do not compound: 0.5 at
            // opacity 0.2 gives 0.1, and 0.5 again at 1.
            graphic->color.a = panel.alphas[i] * panel.opacity;
        }
    }
}

}  // namespace aero
