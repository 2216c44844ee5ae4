/*
 * Finds a canvas for a rectangle and maps the rectangle's centre through the root canvas to the
 * screen.
 */
#include "app/screen_point.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace aero {

std::optional<Vector2> ScreenCentre(const RectTransform& rect) {
    const Canvas* canvas = nullptr;
    // Starts at the rectangle itself and climbs, so the nearest canvas wins.
    for (const Transform* t = &rect; t && !canvas; t = t->Parent()) {
        canvas = t->gameObject().GetComponent<Canvas>();
    }
    if (!canvas) {
        return std::nullopt;
    }
    const auto corners = rect.WorldCorners();
    // Corners 0 and 2 lie opposite each other: (10, 20) and (30, 60) give (20, 40).
    const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    return canvas->RootCanvas().CanvasToScreen(centre);
}

}  // namespace aero
