#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {

class Mesh;

/// Scale, then rotation, then translation, as a transform node applies them.
struct MeshPlacement {
    Vector3 position = Vector3::Zero();
    Quaternion rotation = Quaternion::Identity();
    Vector3 scale = Vector3::One();

    Vector3 Apply(Vector3 p) const { return position + rotation * Vector3::Scale(p, scale); }
    /// A negative scale determinant mirrors, which turns every winding around.
    bool Mirrors() const { return scale.x * scale.y * scale.z < 0.f; }
};

/// Collects coloured triangles and builds flat-shaded meshes: every triangle gets its own three
/// vertices, its face normal and its colour. Front faces wind clockwise seen from outside (the
/// Mesh convention), so the outward normal is Cross(b - a, c - a). Every solid it adds is closed.
class MeshBuilder {
  public:
    struct Triangle {
        Vector3 a;
        Vector3 b;
        Vector3 c;
        Color color;
    };

    /// Applies to everything added after it until changed.
    void SetPlacement(const MeshPlacement& placement) { placement_ = placement; }
    void ResetPlacement() { placement_ = {}; }

    void AddTriangle(Vector3 a, Vector3 b, Vector3 c, Color color);
    /// a-b-c, turned round if needed so that its front faces `outward`.
    void AddFacing(Vector3 a, Vector3 b, Vector3 c, Vector3 outward, Color color);
    /// Two triangles a-b-c and a-c-d.
    void AddQuad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Color color);

    /// Axis-aligned in the placement's frame.
    void AddBox(Vector3 center, Vector3 size, Color color);
    /// A frustum from `from` (radius rFrom) to `to` (radius rTo) with `sides` sides; a zero radius
    /// makes a cone. `angleOffset` turns the ring in degrees.
    void AddCylinder(Vector3 from, Vector3 to, float rFrom, float rTo, int sides, Color color,
                     float angleOffset = 0.f);
    /// A geodesic sphere: the icosahedron with each face cut into frequency² triangles, stretched
    /// to `radii`. 20·frequency² triangles. `shade` (may be null) picks each face's colour from its
    /// outward unit direction. `warp` (may be null) moves each corner's unit direction before
    /// stretching; it must be continuous, so that a corner shared by two faces moves alike.
    void AddIcosphere(Vector3 center, Vector3 radii, int frequency, Color color,
                      Color (*shade)(Vector3 direction, Color base) = nullptr,
                      Vector3 (*warp)(Vector3 direction) = nullptr);
    /// A flat shape in the x-z plane (any simple polygon, either winding) raised from y0 to y1, its
    /// top outline scaled by `topScale` about `topCenter`: a prism when 1, a sloped loft below 1.
    /// Star-shaped outlines about topCenter keep the slope from folding.
    void AddLoft(const std::vector<Vector2>& outlineXZ, float y0, float y1, float topScale,
                 Vector2 topCenter, Color sideColor, Color topColor, Color bottomColor);
    /// A flat shape in the x-y plane (any simple polygon) extruded from z0 to z1.
    void AddExtrusionZ(const std::vector<Vector2>& outlineXY, float z0, float z1, Color color);
    /// A flat ring in the x-z plane from inner to outer radius, `thickness` tall around y = 0.
    void AddRing(float inner, float outer, float thickness, int segments, Color color);

    /// Adds another builder's triangles through `placement`.
    void Merge(const MeshBuilder& other, const MeshPlacement& placement = {});

    const std::vector<Triangle>& Triangles() const { return triangles_; }
    std::size_t TriangleCount() const { return triangles_.size(); }

    std::shared_ptr<Mesh> Build(std::string name) const;

  private:
    void AddPlaced(Vector3 a, Vector3 b, Vector3 c, Color color);

    MeshPlacement placement_;
    std::vector<Triangle> triangles_;
};

/// Every point of a 2D outline multiplied by `scale` about the origin.
std::vector<Vector2> ScaledOutline(const std::vector<Vector2>& outline, float scale);

namespace detail {

/// Ear-clipping triangulation of a simple polygon; index triples wound counter-clockwise in the
/// polygon's x-y plane whatever the outline's own winding.
std::vector<std::size_t> TriangulatePolygon(const std::vector<Vector2>& outline);
/// Twice the signed area; positive for a counter-clockwise outline.
float SignedArea2(const std::vector<Vector2>& outline);

}  // namespace detail

}  // namespace aero
