/*
 * Ages and extends a trail once per LateUpdate, and lists it in the RenderRegistry while it is
 * enabled. Live points run from first_ to the end of points_, oldest first, so expiry just moves
 * first_ forward.
 */
#include "engine/render/trail_renderer.h"

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/render/render_registry.h"

namespace aero {

Vector3 TrailRenderer::HeadPosition() const {
    return transform().Position();
}

float TrailRenderer::NormalizedAge(double pointTime, double clock) const {
    if (time <= 0.0f) {
        return 1.0f;
    }
    // Subtracted as doubles, so precision survives a large clock. With time 5, a point from 10
    // read at 12 gives 0.4.
    return Mathf::Clamp01(static_cast<float>((clock - pointTime) / time));
}

float TrailRenderer::WidthAt(float u) const {
    return Mathf::Lerp(startWidth, endWidth, u);
}

Color TrailRenderer::ColorAt(float u) const {
    return Color::Lerp(startColor, endColor, u);
}

void TrailRenderer::OnEnable() {
    gameObject().GetEngine().Service<RenderRegistry>().Join(*this);
}

void TrailRenderer::OnDisable() {
    Clear();
    gameObject().GetEngine().Service<RenderRegistry>().Leave(*this);
}

void TrailRenderer::LateUpdate() {
    double now = gameObject().GetEngine().Clock();
    while (first_ < points_.size() && now - points_[first_].time >= time) {
        ++first_;
    }
    if (first_ == points_.size()) {
        Clear();
    }
    if (!emitting) {
        return;
    }
    Vector3 position = transform().Position();
    // The empty test must come first, because back() needs a point.
    if (first_ == points_.size() ||
        Vector3::Distance(points_.back().position, position) >= minVertexDistance) {
        // Compacts only when push_back would otherwise reallocate.
        if (points_.size() == points_.capacity() && first_ > 0) {
            points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(first_));
            first_ = 0;
        }
        points_.push_back({position, now});
    }
}

}  // namespace aero
