/*
 * Turns the canvas points of enemy planes into arrows near the screen's edge. LateUpdate grows the
 * active panels by half a marker, then hands each off-screen point to MarkFor, which cuts the line
 * from the canvas centre at an inset rectangle and uses Entry to pull the mark in front of a
 * panel. The images live in a pool, _markers: MarkerAt reuses or builds a slot and HideFrom
 * switches off the slots this frame did not use. Points, boxes and marker positions are combined
 * directly, so they must share the root canvas's units.
 */
#include "game/screens/enemy_markers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/screens/view_projection.h"

namespace aero {

namespace {

/// Where the ray from `origin` along `d` first meets `box`, as a multiple of `d`; none when it
/// misses it.
std::optional<float> Entry(Vector2 origin, Vector2 d, const Rect& box) {
    // Each axis gives the span of multiples during which the ray is between that axis's two sides,
    // and the box is hit where the spans overlap. From (0, 0) along (10, 5), a box with x 4 to 8
    // and y 1 to 3 gives 0.4 to 0.8 and 0.2 to 0.6, so the entry is 0.4.
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    const float o[2] = {origin.x, origin.y};
    const float v[2] = {d.x, d.y};
    const float lo[2] = {box.XMin(), box.YMin()};
    const float hi[2] = {box.XMax(), box.YMax()};
    for (int axis = 0; axis < 2; ++axis) {
        // A ray parallel to this axis's sides never crosses them, and dividing by zero must be
        // avoided: it either stays between them throughout or misses.
        if (v[axis] == 0.f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) {
                return std::nullopt;
            }
            continue;
        }
        const float a = (lo[axis] - o[axis]) / v[axis];
        const float b = (hi[axis] - o[axis]) / v[axis];
        enter = std::max(enter, std::min(a, b));
        leave = std::min(leave, std::max(a, b));
    }
    // A negative leave means the whole box lies behind the origin.
    if (enter > leave || leave < 0.f) {
        return std::nullopt;
    }
    // An origin already inside the box gives a negative enter, which becomes 0.
    return std::max(enter, 0.f);
}

}  // namespace

EnemyMarkers::Mark EnemyMarkers::MarkFor(Vector2 point, Vector2 canvasSize, float inset,
                                         const std::vector<Rect>& keepOff) {
    const Vector2 centre = canvasSize * 0.5f;
    const Vector2 d = point - centre;
    const float halfX = std::max(centre.x - inset, 0.f);
    const float halfY = std::max(centre.y - inset, 0.f);
    // The smaller multiple is the side reached first. On a 1920 by 1080 canvas with inset 56 the
    // half sizes are 904 and 484; for d = (2000, 1000) t is min(0.452, 0.484), so the mark is at
    // (1864, 992), turned about 26.6 degrees.
    float t = std::numeric_limits<float>::infinity();
    if (d.x != 0.f) {
        t = std::min(t, halfX / std::abs(d.x));
    }
    if (d.y != 0.f) {
        t = std::min(t, halfY / std::abs(d.y));
    }
    // A point exactly at the centre has no direction, and infinity times zero below would give
    // NaN.
    if (!std::isfinite(t)) {
        return {centre, 0.f};
    }
    // Only a panel the mark lands on moves it, to where its line enters that panel; a few rounds
    // settle a mark pushed from one panel onto another.
    for (int round = 0; round < 4; ++round) {
        bool moved = false;
        for (const Rect& box : keepOff) {
            if (box.Contains(centre + d * t)) {
                // Taking only a smaller t means a mark moves inwards and never back out, so two
                // panels cannot bounce it between them.
                if (const std::optional<float> entry = Entry(centre, d, box); entry && *entry < t) {
                    t = *entry;
                    moved = true;
                }
            }
        }
        if (!moved) {
            break;
        }
    }
    return {centre + d * t, std::atan2(d.y, d.x) * Mathf::Rad2Deg};
}

void EnemyMarkers::LateUpdate() {
    const Canvas* canvas = gameObject().GetComponentInParent<Canvas>();
    if (canvas == nullptr) {
        return;
    }
    const Vector2 size = canvas->RootCanvas().RootRect().Size();
    std::vector<Rect> keepOff;
    for (const Ref<RectTransform>& panel : avoid) {
        if (const RectTransform* rect = panel.Get();
            rect && rect->gameObject().ActiveInHierarchy()) {
            const auto c = rect->WorldCorners();
            const float grow = markerSize * 0.5f;
            // Growing the panel lets MarkFor test just the marker's centre. With markerSize 64, a
            // panel from x 100 to 300 becomes 68 to 332.
            keepOff.push_back({c[0].x - grow, c[0].y - grow, c[2].x - c[0].x + 2 * grow,
                               c[2].y - c[0].y + 2 * grow});
        }
    }
    std::size_t used = 0;
    for (const Vector2 point : ViewProjection::EnemyPoints(size)) {
        // A plane half on screen is seen already.
        if (ViewProjection::OnCanvas(point, size, -markerSize * 0.5f)) {
            continue;
        }
        const Mark mark = MarkFor(point, size, edgeInset, keepOff);
        // Slots are handed out in point order, so a marker may stand for another plane from one
        // frame to the next.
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
    // An empty slot inside the list is refilled in place, which keeps the indices of the others.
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
