#include "engine/render/trail_geometry.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "engine/render/trail_renderer.h"

namespace aero {

namespace detail {

// Below this squared sine of the angle between spine and view the side vector is undefined.
constexpr float kDegenerateSine = 1e-8f;

}  // namespace detail

void TrailGeometry::SampleTrail(const TrailRenderer& trail, double clock,
                                std::vector<Sample>& out) {
    out.clear();
    const auto& points = trail.Points();
    if (points.empty()) {
        return;
    }
    for (const auto& point : points) {
        const float u = trail.NormalizedAge(point.time, clock);
        out.push_back({point.position, trail.WidthAt(u), trail.ColorAt(u)});
    }
    const Vector3 head = trail.HeadPosition();
    if (head != points.back().position) {
        out.push_back({head, trail.WidthAt(0.0f), trail.ColorAt(0.0f)});
    }
}

void TrailGeometry::AppendStrip(std::span<const Sample> samples, const View& view,
                                std::vector<Vertex>& out) {
    const std::size_t count = samples.size();
    if (count < 2) {
        return;
    }
    // Unit sides per sample from the spine's direction through its neighbours. Kept between calls
    // because hundreds of tracers go through here every frame.
    thread_local std::vector<std::optional<Vector3>> sides;
    sides.assign(count, std::nullopt);
    bool anyDefined = false;
    for (std::size_t i = 0; i < count; ++i) {
        const Vector3 before = samples[i > 0 ? i - 1 : i].position;
        const Vector3 after = samples[i + 1 < count ? i + 1 : i].position;
        const Vector3 direction = after - before;
        const Vector3 look = view.orthographic ? view.forward : samples[i].position - view.position;
        const Vector3 side = Vector3::Cross(direction, look);
        const float lengthSquared = Vector3::Dot(side, side);
        if (lengthSquared > detail::kDegenerateSine * Vector3::Dot(direction, direction) *
                                Vector3::Dot(look, look)) {
            sides[i] = side.Normalized();
            anyDefined = true;
        }
    }
    if (!anyDefined) {
        // Seen end on, the ribbon covers next to nothing: any side will do.
        for (auto& side : sides) {
            side = view.right;
        }
    } else {
        // A gap takes the side before it; a gap at the start, the first side after it.
        std::optional<Vector3> last;
        for (auto& side : sides) {
            if (side) {
                last = side;
            } else if (last) {
                side = last;
            }
        }
        last.reset();
        for (std::size_t i = count; i-- > 0;) {
            if (sides[i]) {
                last = sides[i];
            } else {
                sides[i] = last;
            }
        }
    }
    const auto halfWidth = [&view](const Sample& sample) {
        float least = view.minWidth;
        if (!view.orthographic) {
            least *= std::max(Vector3::Dot(sample.position - view.position, view.forward), 0.0f);
        }
        return std::max(sample.width, least) * 0.5f;
    };
    out.reserve(out.size() + (count - 1) * 6);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const Sample& a = samples[i];
        const Sample& b = samples[i + 1];
        const Vector3 offsetA = *sides[i] * halfWidth(a);
        const Vector3 offsetB = *sides[i + 1] * halfWidth(b);
        const Vertex a0{a.position - offsetA, a.color, 0.0f};
        const Vertex a1{a.position + offsetA, a.color, 1.0f};
        const Vertex b0{b.position - offsetB, b.color, 0.0f};
        const Vertex b1{b.position + offsetB, b.color, 1.0f};
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
    }
}

}  // namespace aero
