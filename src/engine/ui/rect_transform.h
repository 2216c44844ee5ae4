#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/rect.h"

namespace aero {

class GameObject;

/// The transform of an interface object: a rectangle placed in its parent's rectangle.
///
/// The local position (the base Transform's) is the pivot's position relative to the parent's
/// pivot, so tweens and game code may move UI objects through the ordinary Transform calls.
/// Everything else is derived from it:
///   anchor reference = the point between the anchor corners (in the parent rect) weighted by pivot
///   anchoredPosition = localPosition − anchor reference
///   size             = parent size × (anchorMax − anchorMin) + sizeDelta
/// A parent that is a plain Transform counts as a zero-size rectangle at its origin.
///
/// Every setter below keeps the anchoredPosition and sizeDelta of all rects underneath, so a
/// resized parent (a resized canvas) re-lays its children. World units are canvas units.
class RectTransform : public Transform {
  public:
    enum class Axis { Horizontal, Vertical };

    /// The object's RectTransform, or null when it has a plain Transform.
    static RectTransform* Of(const GameObject& object);

    Vector2 AnchorMin() const { return anchorMin_; }
    void SetAnchorMin(Vector2 anchor);
    Vector2 AnchorMax() const { return anchorMax_; }
    void SetAnchorMax(Vector2 anchor);
    void SetAnchors(Vector2 min, Vector2 max);
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot);
    Vector2 SizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 sizeDelta);
    Vector2 AnchoredPosition() const;
    void SetAnchoredPosition(Vector2 position);
    /// Lower-left corner relative to the lower-left anchor.
    Vector2 OffsetMin() const;
    void SetOffsetMin(Vector2 offset);
    /// Upper-right corner relative to the upper-right anchor.
    Vector2 OffsetMax() const;
    void SetOffsetMax(Vector2 offset);
    /// Changes sizeDelta so that the size along `axis` becomes `size` under the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    Vector2 Size() const;
    /// The rectangle in local space: its pivot sits at the local origin.
    aero::Rect Rect() const;
    /// World corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector3, 4> WorldCorners() const;
    /// Whether a world point (canvas units, z ignored) lies on the rect; false while a scale is 0.
    bool ContainsWorldPoint(Vector2 world) const;

    /// Reparents keeping anchoredPosition and sizeDelta (not the world position), as UI code
    /// usually wants when moving a panel into another container.
    void SetParentKeepingLayout(Transform* parent);
    /// Runs `change`, which may resize this rect or move its pivot, then re-derives the local
    /// positions of this rect and every rect beneath it from their unchanged anchoredPosition.
    /// The setters use it; call it for changes made behind their back.
    void KeepLayoutWhile(const std::function<void()>& change);

  private:
    aero::Rect ParentRect() const;
    Vector2 AnchorReference() const;

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100.f, 100.f};
};

/// A new active object with a RectTransform under `parent` (or at the scene root), placed on its
/// anchor point: anchors and pivot at the centre, 100 × 100, anchoredPosition zero.
GameObject* CreateUIObject(std::string name, Transform* parent = nullptr);

}  // namespace aero
