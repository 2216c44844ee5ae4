#pragma once

#include <vector>

#include "engine/math/vector2.h"

/// Signed distances in pixels (negative inside) of the shapes interface sprites are painted
/// from; combining them with min/max gives unions, cuts and overlaps whose edges stay exact.
namespace aero::ShapeField {

float Circle(Vector2 p, Vector2 centre, float radius);
/// A box of half extents `half` whose corners are rounded by `radius`.
float RoundedBox(Vector2 p, Vector2 centre, Vector2 half, float radius);
/// A segment from `a` to `b` thickened by `radius` (a capsule).
float Capsule(Vector2 p, Vector2 a, Vector2 b, float radius);
/// A closed polygon, in either winding.
float Polygon(Vector2 p, const std::vector<Vector2>& points);
/// A heart whose lobes top out at `centre.y + size * 0.5` and whose tip reaches
/// `centre.y - size * 0.5`.
float Heart(Vector2 p, Vector2 centre, float size);
/// The points of a star with `arms` arms around `centre`, the first arm pointing up.
std::vector<Vector2> StarPoints(Vector2 centre, float outer, float inner, int arms);

inline float Union(float a, float b) {
    return a < b ? a : b;
}
inline float Cut(float a, float b) {
    return a > -b ? a : -b;
}
inline float Overlap(float a, float b) {
    return a > b ? a : b;
}

}  // namespace aero::ShapeField
