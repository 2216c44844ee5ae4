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

void TrailGeometry::DropStraightRuns(std::vector<Sample>& samples, float tolerance) {
    if (samples.size() < 3) {
        return;
    }
    const float tolerance2 = tolerance * tolerance;
    std::size_t kept = 0;
    for (std::size_t i = 1; i + 1 < samples.size(); ++i) {
        // How far this sample lies from the line between the last kept one and the next.
        const Vector3 chord = samples[i + 1].position - samples[kept].position;
        const Vector3 offset = samples[i].position - samples[kept].position;
        const float chord2 = Vector3::Dot(chord, chord);
        const Vector3 across = Vector3::Cross(chord, offset);
        const bool straight = chord2 > 0.0f && Vector3::Dot(across, across) <= tolerance2 * chord2;
        if (!straight) {
            samples[++kept] = samples[i];
        }
    }
    samples[++kept] = samples.back();
    samples.resize(kept + 1);
}

void TrailGeometry::AppendEdges(std::span<const Sample> samples, const View& view,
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
    std::size_t next = out.size();
    out.resize(next + count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        const Sample& sample = samples[i];
        const Vector3 offset = *sides[i] * halfWidth(sample);
        out[next++] = {sample.position - offset, sample.color, 0.0f};
        out[next++] = {sample.position + offset, sample.color, 1.0f};
    }
}

void TrailGeometry::AppendStrip(std::span<const Sample> samples, const View& view,
                                std::vector<Vertex>& out) {
    thread_local std::vector<Vertex> edges;
    edges.clear();
    AppendEdges(samples, view, edges);
    out.reserve(out.size() + edges.size() * 3);
    for (std::size_t i = 0; i + 3 < edges.size(); i += 2) {
        const Vertex &a0 = edges[i], &a1 = edges[i + 1], &b0 = edges[i + 2], &b1 = edges[i + 3];
        out.insert(out.end(), {a0, b0, b1, a0, b1, a1});
    }
}

}  // namespace aero
