/*
 * Moves interface rects between two stored placements and remembers which was applied last, so
 * LateUpdate writes them again only when the screen's shape has changed.
 */
#include "game/screens/orientation_layout.h"

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace aero {

bool OrientationLayout::IsPortrait() {
    const Vector2 screen = Canvas::ScreenSize();
    return screen.y > screen.x;
}

void OrientationLayout::Apply() {
    const bool portrait = IsPortrait();
    for (const Entry& entry : entries) {
        if (RectTransform* rect = entry.rect.Get()) {
            const RectPlacement& place = portrait ? entry.portrait : entry.landscape;
            rect->SetAnchors(place.anchor, place.anchorMax.value_or(place.anchor));
            rect->SetPivot(place.pivot);
            // Without a size delta the rect keeps its present size, even one given by the other
            // placement.
            if (place.sizeDelta) {
                rect->SetSizeDelta(*place.sizeDelta);
            }
            rect->SetAnchoredPosition(place.position);
        }
    }
    _placedPortrait = portrait;
}

void OrientationLayout::OnEnable() {
    Apply();
}

void OrientationLayout::LateUpdate() {
    if (_placedPortrait != IsPortrait()) {
        Apply();
    }
}

}  // namespace aero
