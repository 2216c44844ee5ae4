#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace aero {

/// Triangles over a vertex list, with optional per-vertex normals, colours and texture
/// coordinates (each either empty or one per vertex). Shared between renderers through
/// std::shared_ptr; the renderer uploads it again whenever Version() has moved.
///
/// Front faces wind clockwise seen from the side they face (the left-handed frame's usual rule),
/// so RecalculateNormals points each normal at the viewer that sees that winding.
class Mesh {
  public:
    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& Name() const { return name_; }

    /// Drops every vertex attribute and triangle.
    void Clear();
    /// Clear that moves the vertices, normals and texture coordinates out into the given vectors
    /// rather than dropping them, and keeps the triangles' storage, so that a mesh rebuilt again
    /// and again refills the same memory instead of allocating it anew.
    void ClearInto(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                   std::vector<Vector2>& uv);

    /// Throws std::invalid_argument when triangles would refer past the new vertex count; a
    /// different vertex count drops the other attributes, whose sizes no longer match.
    void SetVertices(std::vector<Vector3> vertices);
    /// Each of these throws std::invalid_argument unless empty or one per vertex.
    void SetNormals(std::vector<Vector3> normals);
    void SetColors(std::vector<Color> colors);
    void SetUV(std::vector<Vector2> uv);
    /// Three indices per triangle, each below VertexCount(); throws std::invalid_argument
    /// otherwise.
    void SetTriangles(std::vector<std::uint32_t> triangles);
    /// SetTriangles from a list the caller keeps, copied into the mesh's own storage.
    void AssignTriangles(const std::vector<std::uint32_t>& triangles);
    /// Puts vertices and normals of the present vertex count in place of the mesh's own, which
    /// come back in the arguments; triangles, colours and texture coordinates stay. A surface
    /// rebuilt over the same grid thus trades two sets of storage, with nothing to copy or check.
    /// Throws std::invalid_argument, changing nothing, unless vertices has VertexCount() entries
    /// and normals as many or none.
    void SwapVertices(std::vector<Vector3>& vertices, std::vector<Vector3>& normals);
    /// The same for the texture coordinates alone: uv must have VertexCount() entries.
    void SwapUV(std::vector<Vector2>& uv);

    const std::vector<Vector3>& Vertices() const { return vertices_; }
    const std::vector<Vector3>& Normals() const { return normals_; }
    const std::vector<Color>& Colors() const { return colors_; }
    const std::vector<Vector2>& UV() const { return uv_; }
    const std::vector<std::uint32_t>& Triangles() const { return triangles_; }
    std::size_t VertexCount() const { return vertices_.size(); }

    /// Smooth normals: each vertex gets the normalized sum of the (area-weighted) normals of the
    /// triangles that use it. For flat shading, give each triangle its own three vertices.
    void RecalculateNormals();

    std::uint64_t Version() const { return version_; }

  private:
    void CheckPerVertex(std::size_t size, const char* attribute) const;
    void CheckTriangles(const std::vector<std::uint32_t>& triangles) const;

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<std::uint32_t> triangles_;
    std::uint64_t version_ = 0;
};

}  // namespace aero
