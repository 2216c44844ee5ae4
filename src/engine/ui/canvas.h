#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/vector2.h"

namespace aero {

class EventSystem;
class RectTransform;
class Transform;

/// The root of a screen of interface objects. Its object needs a RectTransform (CreateUIObject).
///
/// A root canvas (one with no canvas above it) covers the screen: it scales from a 1920 × 1080
/// reference with a width/height match of 0.5, so its size in canvas units is screen / scale.
/// Its pivot is its centre and it is placed so that world (0, 0) is its bottom-left corner, x
/// right and y up: a panel's world y is its height above the bottom edge. A canvas below another
/// one is an ordinary part of that canvas: its rect and sortOrder are not managed.
class Canvas : public Behaviour {
  public:
    static constexpr Vector2 kReferenceResolution{1920.f, 1080.f};
    static constexpr float kMatchWidthOrHeight = 0.5f;

    /// Higher sorts on top: drawn later and hit first.
    int sortOrder = 0;

    /// The window calls this on every resize (headless stays at 1920 × 1080); every root canvas
    /// of the current engine re-lays at once, and canvases created later use the new size.
    static void SetScreenSize(float width, float height);
    static Vector2 ScreenSize();
    /// Canvas units per screen pixel: the geometric blend of width and height ratios.
    static float ScaleFactorFor(Vector2 screenSize);

    float ScaleFactor() const;
    /// A screen pixel position (bottom-left origin, y up) as a world point in canvas units.
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    bool IsRootCanvas() const;
    RectTransform& RootRect() const;
    /// The topmost canvas at or above this one.
    const Canvas& RootCanvas() const;

    /// A screen point in the local space of `target` (its pivot at the origin), through the
    /// canvas it belongs to; without a canvas the screen point is taken as a world point.
    static Vector2 ScreenToLocalPoint(const Transform& target, Vector2 screenPoint);

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class EventSystem;
    void ApplyScreenSize(Vector2 screenSize);

    EventSystem* eventSystem_ = nullptr;
};

}  // namespace aero
