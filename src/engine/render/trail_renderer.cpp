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
    while (!points_.empty() && now - points_.front().time >= time) {
        points_.pop_front();
    }
    if (!emitting) {
        return;
    }
    Vector3 position = transform().Position();
    if (points_.empty() ||
        Vector3::Distance(points_.back().position, position) >= minVertexDistance) {
        points_.push_back({position, now});
    }
}

}  // namespace aero
