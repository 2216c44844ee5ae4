#include "game/screens/enemy_markers.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/view_projection.h"

namespace aero {

EnemyMarkers::Mark EnemyMarkers::MarkFor(Vector2 point, Vector2 canvasSize, float inset) {
    const Vector2 centre = canvasSize * 0.5f;
    const Vector2 d = point - centre;
    const float halfX = std::max(centre.x - inset, 0.f);
    const float halfY = std::max(centre.y - inset, 0.f);
    float t = std::numeric_limits<float>::infinity();
    if (d.x != 0.f) {
        t = std::min(t, halfX / std::abs(d.x));
    }
    if (d.y != 0.f) {
        t = std::min(t, halfY / std::abs(d.y));
    }
    if (!std::isfinite(t)) {
        return {centre, 0.f};
    }
    return {centre + d * t, std::atan2(d.y, d.x) * Mathf::Rad2Deg};
}

void EnemyMarkers::LateUpdate() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr) {
        return;
    }
    const Vector2 size = canvas->RootCanvas().RootRect().Size();
    std::size_t used = 0;
    for (const Vector2 point : ViewProjection::EnemyPoints(size)) {
        // A plane half on screen is seen already.
        if (ViewProjection::OnCanvas(point, size, -markerSize * 0.5f)) {
            continue;
        }
        const Mark mark = MarkFor(point, size, edgeInset);
        Image& marker = MarkerAt(used++);
        marker.gameObject().SetActive(true);
        Transform& t = marker.transform();
        t.SetPosition({mark.position.x, mark.position.y, 0.f});
        t.SetLocalRotation(Quaternion::Euler(0.f, 0.f, mark.angle));
    }
    HideFrom(used);
    _shown = static_cast<int>(used);
}

void EnemyMarkers::OnDisable() {
    HideFrom(0);
    _shown = 0;
}

Image& EnemyMarkers::MarkerAt(std::size_t index) {
    if (index < _markers.size() && _markers[index]) {
        return *_markers[index];
    }
    GameObject* object = CreateUIObject("EnemyMarker", &transform());
    RectTransform::Of(*object)->SetSizeDelta({markerSize, markerSize});
    auto* image = object->AddComponent<Image>();
    image->sprite = markerSprite;
    image->color = markerColour;
    image->raycastTarget = false;
    if (index < _markers.size()) {
        _markers[index] = image;
    } else {
        _markers.emplace_back(image);
    }
    return *image;
}

void EnemyMarkers::HideFrom(std::size_t index) {
    for (std::size_t i = index; i < _markers.size(); ++i) {
        if (Image* marker = _markers[i].Get()) {
            marker->gameObject().SetActive(false);
        }
    }
}

}  // namespace aero
