/*
 * Lays out a rectangle from its anchors, pivot and size delta, deriving the anchored position,
 * offsets and size on demand from these and the base transform's local position. Because the
 * anchored position is not stored, changing an anchor, pivot or size would shift it for this rect
 * and those beneath. The setters for those values therefore run through KeepLayoutWhile, which
 * records the anchored positions, applies the change and writes them back.
 */
#include "engine/ui/rect_transform.h"

#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace aero {
namespace {

void CollectRects(RectTransform& rect, std::vector<std::pair<RectTransform*, Vector2>>& out) {
    out.emplace_back(&rect, rect.AnchoredPosition());
    for (Transform* child : rect.Children()) {
        // Below a plain transform rects see a zero-size parent, which no resize above can change.
        if (auto* childRect = dynamic_cast<RectTransform*>(child)) {
            CollectRects(*childRect, out);
        }
    }
}

}  // namespace

RectTransform* RectTransform::Of(const GameObject& object) {
    return dynamic_cast<RectTransform*>(&object.transform());
}

// The recorded list holds raw pointers, so the change must not destroy this rect or one beneath
// it. Rects added during the change are not re-placed.
void RectTransform::KeepLayoutWhile(const std::function<void()>& change) {
    std::vector<std::pair<RectTransform*, Vector2>> layout;
    CollectRects(*this, layout);
    change();
    // Parents come first in the list, so every child is placed in its parent's final rect.
    for (auto& [rect, anchored] : layout) {
        // A child anchored to the right edge at -10 in a centred parent 100 wide has local x 40;
        // once the parent is 200 wide, this moves it to 90.
        rect->SetAnchoredPosition(anchored);
    }
}

void RectTransform::SetAnchorMin(Vector2 anchor) {
    KeepLayoutWhile([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vector2 anchor) {
    KeepLayoutWhile([&] { anchorMax_ = anchor; });
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    KeepLayoutWhile([&] {
        anchorMin_ = min;
        anchorMax_ = max;
    });
}

void RectTransform::SetPivot(Vector2 pivot) {
    KeepLayoutWhile([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vector2 sizeDelta) {
    KeepLayoutWhile([&] { sizeDelta_ = sizeDelta; });
}

aero::Rect RectTransform::ParentRect() const {
    if (const auto* parent = dynamic_cast<const RectTransform*>(Parent())) {
        return parent->Rect();
    }
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    const aero::Rect parent = ParentRect();
    const Vector2 min = parent.Min() + Vector2::Scale(parent.Size(), anchorMin_);
    const Vector2 max = parent.Min() + Vector2::Scale(parent.Size(), anchorMax_);
    // With a centred parent 200 wide, anchors 0 and 1 lie at -100 and 100, and a pivot of 0.25
    // puts the reference at -50.
    return min + Vector2::Scale(max - min, pivot_);
}

Vector2 RectTransform::AnchoredPosition() const {
    return LocalPosition().ToVector2() - AnchorReference();
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
    const Vector2 local = AnchorReference() + position;
    SetLocalPosition({local.x, local.y, LocalPosition().z});
}

Vector2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - Vector2::Scale(sizeDelta_, pivot_);
}

Vector2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
    // The shift must be taken before the resize, which changes OffsetMin. The upper-right corner
    // stays put: with size 100, a central pivot and anchored 0, moving the offset from -50 to -30
    // gives size 80 and anchored 10, so OffsetMax is still 50.
    const Vector2 shift = offset - OffsetMin();
    const Vector2 anchored = AnchoredPosition();
    SetSizeDelta(sizeDelta_ - shift);
    SetAnchoredPosition(anchored + Vector2::Scale(shift, Vector2::One() - pivot_));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
    const Vector2 shift = offset - OffsetMax();
    const Vector2 anchored = AnchoredPosition();
    SetSizeDelta(sizeDelta_ + shift);
    // Growth to the upper right moves the pivot by its own share of the shift, leaving OffsetMin
    // unchanged.
    SetAnchoredPosition(anchored + Vector2::Scale(shift, pivot_));
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    const Vector2 parentSize = ParentRect().Size();
    Vector2 delta = sizeDelta_;
    if (axis == Axis::Horizontal) {
        // The anchors already supply part of the size: in a parent 400 wide, anchors 0.25 and 0.75
        // give 200, so a size of 150 needs a delta of -50.
        delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
    } else {
        delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
    }
    SetSizeDelta(delta);
}

Vector2 RectTransform::Size() const {
    return Vector2::Scale(ParentRect().Size(), anchorMax_ - anchorMin_) + sizeDelta_;
}

aero::Rect RectTransform::Rect() const {
    const Vector2 size = Size();
    // A central pivot and a size of 100 by 40 put the minimum corner at (-50, -20).
    return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vector3, 4> RectTransform::WorldCorners() const {
    const aero::Rect r = Rect();
    return {TransformPoint(Vector3(r.XMin(), r.YMin(), 0)),
            TransformPoint(Vector3(r.XMin(), r.YMax(), 0)),
            TransformPoint(Vector3(r.XMax(), r.YMax(), 0)),
            TransformPoint(Vector3(r.XMax(), r.YMin(), 0))};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    // A collapsed scale (a pop-up tweening in from 0) would map every point onto the pivot.
    const Vector3 scale = LossyScale();
    if (scale.x == 0.f || scale.y == 0.f) {
        return false;
    }
    return Rect().Contains(InverseTransformPoint(Vector3(world)).ToVector2());
}

void RectTransform::SetParentKeepingLayout(Transform* parent) {
    // The anchored positions are recorded under the old parent and reapplied under the new one, so
    // x and y are worked out from the new parent's rect.
    KeepLayoutWhile([&] { SetParent(parent, false); });
}

GameObject* CreateUIObject(std::string name, Transform* parent) {
    GameObject* object =
        Engine::Current().CreateObject(std::move(name), parent, std::make_unique<RectTransform>());
    // Moves the pivot onto the anchor reference, which is the origin without a rect parent.
    RectTransform::Of(*object)->SetAnchoredPosition(Vector2::Zero());
    return object;
}

}  // namespace aero
