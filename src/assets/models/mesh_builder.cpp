/*
 * Turns simple shapes into a list of coloured triangles and then into a flat-shaded mesh. The
 * solids work out corner points in the builder's local frame, let Facing turn each triangle
 * outward, and pass it to AddPlaced, which applies the current placement and stores it. Merge
 * stores another builder's finished triangles directly. Build reads the list without changing it,
 * so more shapes can be added and built afterwards. Outlines are first made counter-clockwise,
 * because the side directions and the ear clipping depend on that order.
 */
#include "assets/models/mesh_builder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "engine/math/mathf.h"
#include "engine/render/mesh.h"

namespace aero {

std::vector<Vector2> ScaledOutline(const std::vector<Vector2>& outline, float scale) {
    std::vector<Vector2> out;
    out.reserve(outline.size());
    for (const Vector2 p : outline) {
        out.push_back(p * scale);
    }
    return out;
}

namespace detail {

// Shoelace sum over the edges, with the modulo closing the last corner back to the first. The
// square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 = 2, twice its area; listed backwards it
// gives -2.
float SignedArea2(const std::vector<Vector2>& outline) {
    float sum = 0.f;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const Vector2& p = outline[i];
        const Vector2& q = outline[(i + 1) % outline.size()];
        sum += p.x * q.y - q.x * p.y;
    }
    return sum;
}

namespace {

// Positive when the path o, a, b turns left, negative when it turns right, and zero when the three
// are in line.
float Cross2(Vector2 o, Vector2 a, Vector2 b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Needs a-b-c counter-clockwise. Points on an edge count as inside, so a corner that merely
// touches a candidate ear still blocks it.
bool InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross2(a, b, p) >= 0.f && Cross2(b, c, p) >= 0.f && Cross2(c, a, p) >= 0.f;
}

}  // namespace

std::vector<std::size_t> TriangulatePolygon(const std::vector<Vector2>& outline) {
    if (outline.size() < 3) {
        throw std::invalid_argument("a polygon needs three corners");
    }
    // The clipping works on corner numbers, not points, so the result indexes the caller's outline
    // even when the order is reversed below.
    std::vector<std::size_t> remaining(outline.size());
    for (std::size_t i = 0; i < remaining.size(); ++i) {
        remaining[i] = i;
    }
    // The ear test takes a left turn for a convex corner, which holds only when walking
    // counter-clockwise.
    if (SignedArea2(outline) < 0.f) {
        std::reverse(remaining.begin(), remaining.end());
    }
    std::vector<std::size_t> result;
    // Each pass cuts off one corner, so n corners end as n - 2 triangles: a hexagon loses three
    // here and the last three corners form the fourth.
    while (remaining.size() > 3) {
        bool clipped = false;
        const std::size_t n = remaining.size();
        for (std::size_t i = 0; i < n && !clipped; ++i) {
            std::size_t ia = remaining[(i + n - 1) % n];
            std::size_t ib = remaining[i];
            std::size_t ic = remaining[(i + 1) % n];
            Vector2 a = outline[ia], b = outline[ib], c = outline[ic];
            // Reflex or flat corners are no ears; flat ones would leave slivers.
            if (Cross2(a, b, c) <= 1e-7f) {
                continue;
            }
            bool empty = true;
            for (std::size_t k : remaining) {
                // The ear's own corners are skipped by number, not by position, so a second corner
                // at the same point as one of them still blocks the ear.
                if (k != ia && k != ib && k != ic && InsideTriangle(outline[k], a, b, c)) {
                    empty = false;
                    break;
                }
            }
            if (empty) {
                result.insert(result.end(), {ia, ib, ic});
                remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
            }
        }
        // A pass without an ear would leave the list as it was and loop forever, so it ends in an
        // exception.
        if (!clipped) {
            throw std::invalid_argument("polygon is not simple");
        }
    }
    // Removing corners keeps the order, so the last three are still counter-clockwise. A
    // three-corner outline comes straight here.
    result.insert(result.end(), remaining.begin(), remaining.end());
    return result;
}

}  // namespace detail

namespace {

// Works on its own copy, so the caller's outline keeps its order. An outline with zero area is
// returned as it is.
std::vector<Vector2> CounterClockwise(std::vector<Vector2> outline) {
    if (detail::SignedArea2(outline) < 0.f) {
        std::reverse(outline.begin(), outline.end());
    }
    return outline;
}

}  // namespace

// Expects corners in the local frame, already wound for it. A mirroring placement such as scale
// (-1, 1, 1) would turn the front inward, so two corners are swapped to turn it back.
void MeshBuilder::AddPlaced(Vector3 a, Vector3 b, Vector3 c, Color color) {
    Vector3 pa = placement_.Apply(a);
    Vector3 pb = placement_.Apply(b);
    Vector3 pc = placement_.Apply(c);
    if (placement_.Mirrors()) {
        std::swap(pb, pc);
    }
    triangles_.push_back({pa, pb, pc, color});
}

void MeshBuilder::AddTriangle(Vector3 a, Vector3 b, Vector3 c, Color color) {
    AddPlaced(a, b, c, color);
}

// The corners must go round the quad in order, since a-c is the shared diagonal. The winding is
// taken as given, unlike in AddFacing.
void MeshBuilder::AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color) {
    AddPlaced(a, b, c, color);
    AddPlaced(a, c, d, color);
}

namespace {

/// Orders a-b-c so that its front faces `outward`.
std::array<Vector3, 3> Facing(Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    // Only the sign counts, so `outward` can be rough and of any length. At exactly zero the given
    // order stays.
    if (Vector3::Dot(Vector3::Cross(b - a, c - a), outward) < 0.f) {
        return {a, c, b};
    }
    return {a, b, c};
}

}  // namespace

void MeshBuilder::AddFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color) {
    auto t = Facing(a, b, c, outward);
    AddPlaced(t[0], t[1], t[2], color);
}

// `size` is the full extent: centre z 0.3 with size 0.64 runs from -0.02 to 0.62. The extrusion
// makes eight side triangles and four for the ends, twelve in all.
void MeshBuilder::AddBox(Vector3 center, Vector3 size, Color color) {
    Vector3 h = size * 0.5f;
    AddExtrusionZ({{center.x - h.x, center.y - h.y},
                   {center.x + h.x, center.y - h.y},
                   {center.x + h.x, center.y + h.y},
                   {center.x - h.x, center.y + h.y}},
                  center.z - h.z, center.z + h.z, color);
}

void MeshBuilder::AddCylinder(Vector3 from, Vector3 to, float rFrom, float rTo, int sides,
                              Color color, float angleOffset) {
    // Ends at the same point have no direction to build the ring around, so they are refused
    // together with too few sides.
    Vector3 axis = (to - from).Normalized();
    if (sides < 3 || axis == Vector3::Zero()) {
        throw std::invalid_argument("a cylinder needs three sides and a length");
    }
    // u and v span the plane across the axis. The first ring corner lies along u before
    // angleOffset turns it, so the offset counts from whatever direction AnyPerpendicular picks.
    Vector3 u = detail::AnyPerpendicular(axis);
    Vector3 v = Vector3::Cross(axis, u);
    std::vector<Vector3> radial(static_cast<std::size_t>(sides));
    for (int i = 0; i < sides; ++i) {
        float t = (static_cast<float>(i) / static_cast<float>(sides) * 360.f + angleOffset) *
                  Mathf::Deg2Rad;
        radial[static_cast<std::size_t>(i)] = u * std::cos(t) + v * std::sin(t);
    }
    auto emit = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        auto t = Facing(a, b, c, outward);
        AddPlaced(t[0], t[1], t[2], color);
    };
    for (std::size_t i = 0; i < radial.size(); ++i) {
        Vector3 r0 = radial[i];
        Vector3 r1 = radial[(i + 1) % radial.size()];
        // Points through the middle of the side. With at least three sides, neighbouring
        // directions are at most 120 degrees apart, so their sum cannot cancel out.
        Vector3 out = (r0 + r1).Normalized();
        Vector3 a0 = from + r0 * rFrom, a1 = from + r1 * rFrom;
        Vector3 b0 = to + r0 * rTo, b1 = to + r1 * rTo;
        // At a zero radius the ring shrinks to one point, and the triangle with its edge there
        // would have no area. A six-sided frustum has 12 side and 8 cap triangles; a six-sided
        // cone has 6 and 4.
        if (rFrom > 0.f) {
            emit(a0, a1, b1, out);
        }
        if (rTo > 0.f) {
            emit(a0, b1, b0, out);
        }
    }
    // Caps as fans from the first corner: no centre vertex, two triangles fewer each.
    for (std::size_t i = 1; i + 1 < radial.size(); ++i) {
        if (rFrom > 0.f) {
            emit(from + radial[0] * rFrom, from + radial[i] * rFrom, from + radial[i + 1] * rFrom,
                 -axis);
        }
        if (rTo > 0.f) {
            emit(to + radial[0] * rTo, to + radial[i] * rTo, to + radial[i + 1] * rTo, axis);
        }
    }
}

namespace {

constexpr float kGolden = 1.6180339887f;

// The corners of three golden rectangles at right angles to each other, pushed onto the unit
// sphere. They are computed once, on first use.
const std::array<Vector3, 12>& IcosahedronCorners() {
    static const std::array<Vector3, 12> corners = [] {
        std::array<Vector3, 12> c = {
            Vector3(-1, kGolden, 0),  Vector3(1, kGolden, 0),   Vector3(-1, -kGolden, 0),
            Vector3(1, -kGolden, 0),  Vector3(0, -1, kGolden),  Vector3(0, 1, kGolden),
            Vector3(0, -1, -kGolden), Vector3(0, 1, -kGolden),  Vector3(kGolden, 0, -1),
            Vector3(kGolden, 0, 1),   Vector3(-kGolden, 0, -1), Vector3(-kGolden, 0, 1)};
        for (Vector3& p : c) {
            p = p.Normalized();
        }
        return c;
    }();
    return corners;
}

// Corner numbers into IcosahedronCorners. The winding here does not matter, as each small triangle
// is turned outward later, but neighbouring faces must name a shared corner by the same number for
// their edges to match.
constexpr std::array<std::array<int, 3>, 20> kIcosahedronFaces = {{
    {0, 11, 5},  {0, 5, 1},  {0, 1, 7},  {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
    {11, 10, 2}, {10, 7, 6}, {7, 1, 8},  {3, 9, 4},  {3, 4, 2},   {3, 2, 6}, {3, 6, 8},
    {3, 8, 9},   {4, 9, 5},  {2, 4, 11}, {6, 2, 10}, {8, 6, 7},   {9, 8, 1},
}};

}  // namespace

void MeshBuilder::AddIcosphere(Vector3 center, Vector3 radii, int frequency, Color color,
                               Color (*shade)(Vector3 direction, Color base),
                               Vector3 (*warp)(Vector3 direction)) {
    if (frequency < 1) {
        throw std::invalid_argument("icosphere frequency must be at least one");
    }
    const auto& corners = IcosahedronCorners();
    const float n = static_cast<float>(frequency);
    for (const auto& face : kIcosahedronFaces) {
        Vector3 A = corners[face[0]], B = corners[face[1]], C = corners[face[2]];
        // A point on an edge is worked out from that edge's two corners in one fixed order, so
        // the faces either side of it get the very same bits (and the same warp).
        const auto along = [&](int from, int to, int steps) {
            // With frequency 3, one step from corner 5 towards corner 0 becomes two steps from 0
            // towards 5, the same point by the same arithmetic as in the neighbouring face.
            if (from > to) {
                std::swap(from, to);
                steps = frequency - steps;
            }
            const Vector3 a = corners[static_cast<std::size_t>(from)];
            const Vector3 b = corners[static_cast<std::size_t>(to)];
            return a + (b - a) * (static_cast<float>(steps) / n);
        };
        // Grid point of one face: i steps from A towards B and j from A towards C, with i + j at
        // most `frequency`. Points on the three borders go through `along`; only inner ones, which
        // no other face shares, use all three corners.
        auto point = [&](int i, int j) {
            Vector3 direction;
            if (j == 0) {
                direction = along(face[0], face[1], i);
            } else if (i == 0) {
                direction = along(face[0], face[2], j);
            } else if (i + j == frequency) {
                direction = along(face[1], face[2], j);
            } else {
                direction = A + (B - A) * (static_cast<float>(i) / n) +
                            (C - A) * (static_cast<float>(j) / n);
            }
            // The warp receives a unit direction, and its result is not normalised again, so a
            // warp can also raise or lower the surface by changing the length.
            direction = direction.Normalized();
            return warp ? warp(direction) : direction;
        };
        auto emit = [&](Vector3 a, Vector3 b, Vector3 c) {
            // Taken from the warped corners before stretching, so `shade` sees a direction that
            // depends on neither the radii nor the placement. Scaled by the radii, it points from
            // the centre to the stretched face, which is what Facing needs.
            Vector3 direction = (a + b + c).Normalized();
            Vector3 pa = center + Vector3::Scale(a, radii);
            Vector3 pb = center + Vector3::Scale(b, radii);
            Vector3 pc = center + Vector3::Scale(c, radii);
            auto t = Facing(pa, pb, pc, Vector3::Scale(direction, radii));
            AddPlaced(t[0], t[1], t[2], shade ? shade(direction, color) : color);
        };
        // Each grid cell gives one triangle, and a second one unless it touches the B-C border,
        // where the far corner would lie outside the face. Frequency 2 gives 3 + 1 = 4 per face,
        // 80 in all.
        for (int i = 0; i < frequency; ++i) {
            for (int j = 0; i + j < frequency; ++j) {
                emit(point(i, j), point(i + 1, j), point(i, j + 1));
                if (i + j + 1 < frequency) {
                    emit(point(i + 1, j), point(i + 1, j + 1), point(i, j + 1));
                }
            }
        }
    }
}

// Outline y becomes world z here, so an outline point (x, y) stands at (x, height, y). y0 has to
// be the lower height, because the caps are turned down at y0 and up at y1.
void MeshBuilder::AddLoft(const std::vector<Vector2>& outlineXZ, float y0, float y1, float topScale,
                          Vector2 topCenter, Color sideColor, Color topColor, Color bottomColor) {
    std::vector<Vector2> outline = CounterClockwise(outlineXZ);
    std::vector<Vector2> top(outline.size());
    for (std::size_t i = 0; i < outline.size(); ++i) {
        // With centre (2, 0) and scale 0.5, the corner (4, 0) moves to (3, 0).
        top[i] = topCenter + (outline[i] - topCenter) * topScale;
    }
    const Vector3 up = Vector3::Up();
    auto emit = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color) {
        auto t = Facing(a, b, c, outward);
        AddPlaced(t[0], t[1], t[2], color);
    };
    for (std::size_t i = 0; i < outline.size(); ++i) {
        std::size_t k = (i + 1) % outline.size();
        Vector2 edge = outline[k] - outline[i];
        // The edge turned a quarter to its right, which is outside on a counter-clockwise outline:
        // an edge along +x gives -z. Its lack of slope does no harm, as it only picks the winding
        // and the real normal comes from the triangle.
        Vector3 out(edge.y, 0.f, -edge.x);
        Vector3 p0(outline[i].x, y0, outline[i].y), q0(outline[k].x, y0, outline[k].y);
        Vector3 p1(top[i].x, y1, top[i].y), q1(top[k].x, y1, top[k].y);
        emit(p0, q0, q1, out, sideColor);
        emit(p0, q1, p1, out, sideColor);
    }
    // One triangulation serves both caps, because the top ring keeps the bottom's corner numbers.
    std::vector<std::size_t> tris = detail::TriangulatePolygon(outline);
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        auto at = [&](const std::vector<Vector2>& ring, std::size_t idx, float y) {
            return Vector3(ring[idx].x, y, ring[idx].y);
        };
        emit(at(top, tris[i], y1), at(top, tris[i + 1], y1), at(top, tris[i + 2], y1), up,
             topColor);
        emit(at(outline, tris[i], y0), at(outline, tris[i + 1], y0), at(outline, tris[i + 2], y0),
             -up, bottomColor);
    }
}

// The x-y counterpart of AddLoft, without a taper. z0 must be below z1, since the cap at z1 is
// turned forward and the one at z0 back; swapped values would turn both inward.
void MeshBuilder::AddExtrusionZ(const std::vector<Vector2>& outlineXY, float z0, float z1,
                                Color color) {
    std::vector<Vector2> outline = CounterClockwise(outlineXY);
    auto emit = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        auto t = Facing(a, b, c, outward);
        AddPlaced(t[0], t[1], t[2], color);
    };
    for (std::size_t i = 0; i < outline.size(); ++i) {
        std::size_t k = (i + 1) % outline.size();
        Vector2 edge = outline[k] - outline[i];
        Vector3 out(edge.y, -edge.x, 0.f);
        Vector3 p0(outline[i], z0), q0(outline[k], z0), p1(outline[i], z1), q1(outline[k], z1);
        emit(p0, q0, q1, out);
        emit(p0, q1, p1, out);
    }
    std::vector<std::size_t> tris = detail::TriangulatePolygon(outline);
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        Vector2 a = outline[tris[i]], b = outline[tris[i + 1]], c = outline[tris[i + 2]];
        emit(Vector3(a, z1), Vector3(b, z1), Vector3(c, z1), Vector3::Forward());
        emit(Vector3(a, z0), Vector3(b, z0), Vector3(c, z0), Vector3::Back());
    }
}

// Each segment adds eight triangles, two each for the top, bottom, outer wall and inner wall. The
// inner radius must be above zero, or the inner wall would collapse into the centre line.
void MeshBuilder::AddRing(float inner, float outer, float thickness, int segments, Color color) {
    if (segments < 3 || inner <= 0.f || outer <= inner) {
        throw std::invalid_argument("a ring needs three segments and 0 < inner < outer");
    }
    const float h = thickness * 0.5f;
    auto emit = [&](Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
        auto t = Facing(a, b, c, outward);
        AddPlaced(t[0], t[1], t[2], color);
    };
    for (int i = 0; i < segments; ++i) {
        float t0 = static_cast<float>(i) / static_cast<float>(segments) * 2.f * Mathf::PI;
        float t1 = static_cast<float>(i + 1) / static_cast<float>(segments) * 2.f * Mathf::PI;
        Vector3 d0(std::cos(t0), 0.f, std::sin(t0)), d1(std::cos(t1), 0.f, std::sin(t1));
        Vector3 out = (d0 + d1).Normalized();
        // Half the thickness as an offset, so the ring lies evenly on both sides of y = 0.
        Vector3 up = Vector3::Up() * h;
        Vector3 i0 = d0 * inner, i1 = d1 * inner, o0 = d0 * outer, o1 = d1 * outer;
        emit(o0 + up, o1 + up, i1 + up, Vector3::Up());
        emit(o0 + up, i1 + up, i0 + up, Vector3::Up());
        emit(o0 - up, o1 - up, i1 - up, Vector3::Down());
        emit(o0 - up, i1 - up, i0 - up, Vector3::Down());
        emit(o0 - up, o1 - up, o1 + up, out);
        emit(o0 - up, o1 + up, o0 + up, out);
        // The inner wall faces the hole, so its outward side points towards the centre.
        emit(i0 - up, i1 - up, i1 + up, -out);
        emit(i0 - up, i1 + up, i0 + up, -out);
    }
}

// The other builder's triangles already include its own placement, and `placement` comes on top of
// that. This builder's current placement is not used. `other` must be a different builder, as the
// loop would otherwise grow the list it is walking.
void MeshBuilder::Merge(const MeshBuilder& other, const MeshPlacement& placement) {
    for (const Triangle& t : other.triangles_) {
        Vector3 a = placement.Apply(t.a), b = placement.Apply(t.b), c = placement.Apply(t.c);
        if (placement.Mirrors()) {
            std::swap(b, c);
        }
        triangles_.push_back({a, b, c, t.color});
    }
}

std::shared_ptr<Mesh> MeshBuilder::Build(std::string name) const {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Color> colors;
    std::vector<std::uint32_t> indices;
    vertices.reserve(triangles_.size() * 3);
    normals.reserve(triangles_.size() * 3);
    colors.reserve(triangles_.size() * 3);
    indices.reserve(triangles_.size() * 3);
    for (const Triangle& t : triangles_) {
        // Worked out from the placed corners, so it stays right after uneven scaling, and the
        // swaps for mirrored placements keep it pointing outward.
        Vector3 n = Vector3::Cross(t.b - t.a, t.c - t.a).Normalized();
        for (Vector3 p : {t.a, t.b, t.c}) {
            // The index is taken before the vertex is added, so indices simply run 0, 1, 2 and so
            // on. Sharing vertices between triangles would force one normal on both and lose the
            // flat look.
            indices.push_back(static_cast<std::uint32_t>(vertices.size()));
            vertices.push_back(p);
            normals.push_back(n);
            colors.push_back(t.color);
        }
    }
    auto mesh = std::make_shared<Mesh>(std::move(name));
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(indices));
    return mesh;
}

}  // namespace aero
