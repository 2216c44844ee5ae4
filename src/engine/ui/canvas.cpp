/*
 * Converts between screen pixels and canvas units, and lays a root canvas out to cover the screen.
 * The screen size itself is kept by the engine's EventSystem: enabling a canvas registers it there
 * and lays it out at once, and later size changes come back through ApplyScreenSize. Conversions
 * use the outermost canvas's first corner and the current scale, so a nested canvas gives the same
 * results as its root.
 */
#include "engine/ui/canvas.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace aero {

void Canvas::SetScreenSize(float width, float height) {
    EventSystem::Current().SetScreenSize({width, height});
}

Vector2 Canvas::ScreenSize() {
    return EventSystem::Current().ScreenSize();
}

float Canvas::ScaleFactorFor(Vector2 screenSize) {
    // Averaging logarithms makes doubling one side and halving the other cancel out. At 3840 ×
    // 1080 the logs are 1 and 0, the blend is 0.5 and the scale is about 1.41 pixels per canvas
    // unit.
    const float logWidth = std::log2(screenSize.x / kReferenceResolution.x);
    const float logHeight = std::log2(screenSize.y / kReferenceResolution.y);
    return std::exp2(logWidth + (logHeight - logWidth) * kMatchWidthOrHeight);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(gameObject().GetEngine().Service<EventSystem>().ScreenSize());
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPoint) const {
    const Vector2 origin = RootCanvas().RootRect().WorldCorners()[0].ToVector2();
    return origin + screenPoint / ScaleFactor();
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const Vector2 origin = RootCanvas().RootRect().WorldCorners()[0].ToVector2();
    return (canvasPoint - origin) * ScaleFactor();
}

bool Canvas::IsRootCanvas() const {
    const Transform* parent = transform().Parent();
    return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

RectTransform& Canvas::RootRect() const {
    auto* rect = RectTransform::Of(gameObject());
    if (!rect) {
        throw std::logic_error("Canvas on '" + gameObject().Name() +
                               "' needs a RectTransform: create its object with CreateUIObject");
    }
    return *rect;
}

const Canvas& Canvas::RootCanvas() const {
    const Canvas* root = this;
    for (const Transform* t = transform().Parent(); t; t = t->Parent()) {
        if (const Canvas* above = t->gameObject().GetComponent<Canvas>()) {
            root = above;
        }
    }
    return *root;
}

Vector2 Canvas::ScreenToLocalPoint(const Transform& target, Vector2 screenPoint) {
    Vector2 world = screenPoint;
    if (const Canvas* canvas = target.gameObject().GetComponentInParent<Canvas>()) {
        world = canvas->ScreenToCanvas(screenPoint);
    }
    return target.InverseTransformPoint(Vector3(world)).ToVector2();
}

void Canvas::Awake() {
    RootRect();  // fails early, naming the object, when the transform is not a rect
}

void Canvas::OnEnable() {
    eventSystem_ = &gameObject().GetEngine().Service<EventSystem>();
    eventSystem_->AddCanvas(*this);
    ApplyScreenSize(eventSystem_->ScreenSize());
}

void Canvas::OnDisable() {
    // Null before the first enable, and again once the event system has been destroyed first.
    if (eventSystem_) {
        eventSystem_->RemoveCanvas(*this);
    }
}

void Canvas::ApplyScreenSize(Vector2 screenSize) {
    if (!IsRootCanvas()) {
        return;
    }
    RectTransform& rect = RootRect();
    const Vector2 size = screenSize / ScaleFactorFor(screenSize);
    // With both anchors at zero the position is the pivot's own place: 3840 × 2160 gives scale 2,
    // size 1920 × 1080 and a centre at (960, 540).
    rect.SetAnchors(Vector2::Zero(), Vector2::Zero());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(size * 0.5f);
}

}  // namespace aero
