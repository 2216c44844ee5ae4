/*
 * Holds a mesh's vertex attributes and triangles, and checks new data before storing it so that a
 * rejected call changes nothing. Two rules hold between calls: every triangle index is below the
 * vertex count, and normals, colours and texture coordinates are each empty or as long as the
 * vertices. Vertices therefore go in before whatever refers to them. Each successful change raises
 * version_, the sign that copies made elsewhere are stale.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <stdexcept>

namespace aero {

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    ++version_;
}

void Mesh::ClearInto(std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                     std::vector<Vector2>& uv) {
    vertices = std::move(vertices_);
    normals = std::move(normals_);
    uv = std::move(uv_);
    // Empties the moved-from vectors, whose state is otherwise unspecified, along with the colours
    // and triangles, and raises the version.
    Clear();
}

void Mesh::CheckPerVertex(std::size_t size, const char* attribute) const {
    if (size != 0 && size != vertices_.size()) {
        throw std::invalid_argument("mesh '" + name_ + "': " + attribute +
                                    " must be empty or one per vertex");
    }
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Existing triangles must fit the new list: index 5 needs at least 6 vertices. To shrink a
    // mesh below its indices, call Clear first.
    for (std::uint32_t index : triangles_) {
        if (index >= vertices.size()) {
            throw std::invalid_argument("mesh '" + name_ +
                                        "': triangles refer past the new vertices; clear first");
        }
    }
    // With an equal count the attributes stay, so the normals still describe the old positions
    // until they are set or recalculated.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        colors_.clear();
        uv_.clear();
    }
    vertices_ = std::move(vertices);
    ++version_;
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckPerVertex(normals.size(), "normals");
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetColors(std::vector<Color> colors) {
    CheckPerVertex(colors.size(), "colours");
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    CheckPerVertex(uv.size(), "texture coordinates");
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::CheckTriangles(const std::vector<std::uint32_t>& triangles) const {
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("mesh '" + name_ + "': triangle indices come in threes");
    }
    // The largest index first, in blocks of a fixed length that the compiler vectorises: meshes
    // of hundreds of thousands of triangles are set on every rebuild.
    constexpr std::size_t kBlock = 64;
    std::uint32_t largest = 0;
    std::size_t i = 0;
    for (; i + kBlock <= triangles.size(); i += kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) {
            largest = std::max(largest, triangles[i + k]);
        }
    }
    // Takes the tail that fills no whole block: of 150 indices, two blocks cover 128 and this loop
    // the last 22.
    for (; i < triangles.size(); ++i) {
        largest = std::max(largest, triangles[i]);
    }
    // largest stays 0 for an empty list, which would fail on a mesh without vertices; the first
    // test lets an empty list through.
    if (!triangles.empty() && largest >= vertices_.size()) {
        throw std::invalid_argument("mesh '" + name_ + "': triangle index " +
                                    std::to_string(largest) + " is past the vertices");
    }
}

void Mesh::SetTriangles(std::vector<std::uint32_t> triangles) {
    CheckTriangles(triangles);
    triangles_ = std::move(triangles);
    ++version_;
}

void Mesh::AssignTriangles(const std::vector<std::uint32_t>& triangles) {
    CheckTriangles(triangles);
    triangles_.assign(triangles.begin(), triangles.end());
    ++version_;
}

void Mesh::SwapVertices(std::vector<Vector3>& vertices, std::vector<Vector3>& normals) {
    // An equal count keeps every triangle index and the remaining attributes valid, so no index
    // scan is needed.
    if (vertices.size() != vertices_.size()) {
        throw std::invalid_argument("mesh '" + name_ + "': swapped vertices must be as many as " +
                                    std::to_string(vertices_.size()));
    }
    CheckPerVertex(normals.size(), "normals");
    vertices_.swap(vertices);
    normals_.swap(normals);
    ++version_;
}

void Mesh::SwapUV(std::vector<Vector2>& uv) {
    // Stricter than SetUV: an empty list is refused unless the mesh has no vertices.
    if (uv.size() != vertices_.size()) {
        throw std::invalid_argument("mesh '" + name_ + "': swapped texture coordinates must be " +
                                    std::to_string(vertices_.size()));
    }
    uv_.swap(uv);
    ++version_;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size());
    // Indices need no check here, as the setters keep them in range. For a = (0,0,0), b = (0,1,0),
    // c = (1,0,0) the cross product is (0,0,-1), towards a viewer on the -z side, who sees the
    // corners run clockwise.
    for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        std::uint32_t a = triangles_[i];
        std::uint32_t b = triangles_[i + 1];
        std::uint32_t c = triangles_[i + 2];
        // The cross product's length is twice the triangle's area: big faces weigh more.
        Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        sums[a] += face;
        sums[b] += face;
        sums[c] += face;
    }
    for (Vector3& n : sums) {
        n = n.Normalized();
    }
    normals_ = std::move(sums);
    ++version_;
}

}  // namespace aero
