#pragma once

#include <span>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace aero {

class TrailRenderer;

/// Turns a trail into a camera-facing ribbon of triangles, with no graphics API involved.
class TrailGeometry {
  public:
    /// One point of the ribbon's spine, with its full width and colour.
    struct Sample {
        Vector3 position;
        float width = 0.0f;
        Color color;
    };
    struct Vertex {
        Vector3 position;
        Color color;
        /// 0 on one edge of the ribbon, 1 on the other.
        float across = 0.0f;
    };
    /// Where the ribbon is seen from.
    struct View {
        Vector3 position;
        /// Unit vector the camera looks along.
        Vector3 forward{0.0f, 0.0f, 1.0f};
        /// Unit vector to the right of the screen; the side used when nothing better is known.
        Vector3 right{1.0f, 0.0f, 0.0f};
        /// Orthographic cameras see every point along `forward`; perspective ones from `position`.
        bool orthographic = false;
        /// Narrowest a ribbon is drawn, in world units (for perspective views, at unit distance
        /// ahead, growing with depth), so that thin tracers stay visible when zoomed out.
        float minWidth = 0.0f;
    };

    /// Replaces `out` with the trail's spine at game clock `clock`: its points oldest first, then
    /// its head unless the head sits on the newest point. Empty when the trail has no points.
    static void SampleTrail(const TrailRenderer& trail, double clock, std::vector<Sample>& out);

    /// Removes the samples that lie on the straight line between their kept neighbours, to within
    /// `tolerance` world units. A tracer flying straight keeps its two ends, whatever its length;
    /// width and colour change evenly with age, so nothing drawn between the ends changes.
    static void DropStraightRuns(std::vector<Sample>& samples, float tolerance);

    /// Appends the ribbon as a triangle strip: for each sample its two edge vertices (across 0,
    /// then 1), none for fewer than two samples. Each sample's edges lie max(width, minimum)/2
    /// either side along cross(spine direction, view direction); where the spine runs along the
    /// view the side of the nearest usable sample is borrowed.
    static void AppendEdges(std::span<const Sample> samples, const View& view,
                            std::vector<Vertex>& out);

    /// The same ribbon as separate triangles: two per segment between consecutive samples.
    static void AppendStrip(std::span<const Sample> samples, const View& view,
                            std::vector<Vertex>& out);
};

}  // namespace aero
