/*
 * Computes signed distances from a point to simple 2D shapes, using nothing but the arguments.
 * Heart builds on the others, as the union of a Polygon wedge and two Circle lobes, while
 * StarPoints makes vertices that Polygon can measure.
 */
#include "assets/sprites/shape_field.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace aero::ShapeField {

float Circle(Vector2 p, Vector2 centre, float radius) {
    return (p - centre).Magnitude() - radius;
}

float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius) {
    // qx and qy are measured from the centre of the corner's circle. With half extents 10, radius
    // 3 and a point 12 to the right of the centre they are 5 and -7, giving 5 - 3 = 2.
    const float qx = std::abs(p.x - centre.x) - half.x + radius;
    const float qy = std::abs(p.y - centre.y) - half.y + radius;
    const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - radius;
}

float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius) {
    const Vector2 ab = b - a;
    const float lengthSq = Vector2::Dot(ab, ab);
    // The clamp keeps the nearest point on the segment; when `a` equals `b`, t is 0 and the shape
    // becomes a circle.
    const float t = lengthSq > 0 ? std::clamp(Vector2::Dot(p - a, ab) / lengthSq, 0.f, 1.f) : 0.f;
    return (p - (a + ab * t)).Magnitude() - radius;
}

float Polygon(Vector2 p, const std::vector<Vector2>& points) {
    float distanceSq = 1e30f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const Vector2 edge = points[j] - points[i];
        const Vector2 w = p - points[i];
        // Neighbouring points must differ, because the squared edge length is the divisor.
        const float t = std::clamp(Vector2::Dot(w, edge) / Vector2::Dot(edge, edge), 0.f, 1.f);
        const Vector2 gap = w - edge * t;
        distanceSq = std::min(distanceSq, Vector2::Dot(gap, gap));
        // Crossing count along +x decides inside, so the winding does not matter.
        const bool straddles = (points[i].y > p.y) != (points[j].y > p.y);
        // A horizontal edge never straddles, so the y difference divided by here is not zero.
        if (straddles &&
            p.x < points[i].x + (p.y - points[i].y) * edge.x / (points[j].y - points[i].y)) {
            inside = !inside;
        }
    }
    const float distance = std::sqrt(distanceSq);
    return inside ? -distance : distance;
}

float Heart(Vector2 p, Vector2 centre, float size) {
    // Two round lobes and the wedge between the lines from the tip that just touch them.
    const float r = size * 0.27f;
    const Vector2 tip{centre.x, centre.y - size * 0.5f};
    const float lobeY = centre.y + size * 0.5f - r;
    const Vector2 lobes[2] = {{centre.x - size * 0.23f, lobeY}, {centre.x + size * 0.23f, lobeY}};
    std::vector<Vector2> wedge{tip};
    for (int side = 0; side < 2; ++side) {
        const Vector2 toCentre = lobes[side] - tip;
        const float d = toCentre.Magnitude();
        // The tangent leaves the line to the lobe's centre at an angle whose sine is r / d.
        // Turning left for the left lobe and right for the right one picks the outer tangents.
        const float turn = std::asin(std::min(r / d, 1.f)) * (side == 0 ? 1.f : -1.f);
        const Vector2 dir = toCentre / d;
        const Vector2 along{dir.x * std::cos(turn) - dir.y * std::sin(turn),
                            dir.x * std::sin(turn) + dir.y * std::cos(turn)};
        wedge.push_back(tip + along * std::sqrt(std::max(d * d - r * r, 0.f)));
        if (side == 0) {
            // This point lies where the lobes overlap, so the wedge's top edges stay hidden inside
            // them.
            wedge.push_back({centre.x, lobeY});
        }
    }
    return Union(Polygon(p, wedge), Union(Circle(p, lobes[0], r), Circle(p, lobes[1], r)));
}

std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, int arms) {
    std::vector<Vector2> points;
    for (int i = 0; i < arms * 2; ++i) {
        // Five arms give ten points 36 degrees apart, starting at 90 degrees, outer at even i.
        const float angle = std::numbers::pi_v<float> * (0.5f + static_cast<float>(i) / arms);
        const float radius = i % 2 == 0 ? outer : inner;
        points.push_back(
            {centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
    }
    return points;
}

}  // namespace aero::ShapeField
