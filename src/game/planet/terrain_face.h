#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/mesh.h"
#include "game/planet/min_max.h"
#include "game/planet/shape_generator.h"

namespace aero::PlanetGeneration {

class ColorGenerator;

/// One of the planet's six faces: a resolution × resolution grid on one side of the unit cube,
/// pushed onto the sphere and then out to the planet's surface.
///
/// ConstructMesh and UpdateUVs do the whole face on the calling thread. A planet that spreads
/// its faces over threads calls the pieces instead: Begin, then BuildRows for disjoint row
/// ranges (from any threads at once), then BuildNormalRows the same way, then Finish.
class TerrainFace {
  public:
    TerrainFace(ShapeGenerator& shapeGenerator, std::shared_ptr<Mesh> mesh, int resolution,
                Vector3 localUp);

    void ConstructMesh();
    void UpdateUVs(const ColorGenerator& colorGenerator);

    /// Vertex x + y × resolution before the planet's shape is applied.
    Vector3 PointOnUnitSphere(int x, int y) const;

    /// Empties the mesh, taking its storage for the vertices and normals; keepUVs keeps its
    /// coordinates for a shape-only rebuild.
    void BeginMesh(bool keepUVs = true);
    void BeginUVs();
    /// Rows [firstRow, endRow): their vertices when `range` is given (their elevations go to
    /// it), their biome coordinates when `colorGenerator` is, from one pass over the points.
    void BuildRows(int firstRow, int endRow, MinMax* range, const ColorGenerator* colorGenerator,
                   ShapeWorkspace& workspace);
    /// Rows [firstRow, endRow) of normals, once every vertex is built: each the normalised sum
    /// of the area-weighted normals of the triangles around it.
    void BuildNormalRows(int firstRow, int endRow, ShapeWorkspace& workspace);
    /// Hands vertices, normals and `triangles` (Triangles(resolution)) to the mesh.
    void FinishMesh(const std::vector<std::uint32_t>& triangles);
    void FinishMesh();
    void FinishUVs();

    /// Takes over what an earlier face of the same mesh kept between builds (its knowledge of
    /// what the mesh holds and its spare storage), so that a planet initialised again keeps
    /// rebuilding in place. Does nothing for another mesh.
    void TakeOver(TerrainFace& previous);

    /// The triangle list every face of this resolution shares: per grid cell, (v, v + r + 1,
    /// v + r) and (v, v + 1, v + r + 1).
    static std::vector<std::uint32_t> Triangles(int resolution);

    ShapeGenerator* shapeGenerator;
    std::shared_ptr<Mesh> mesh;
    int resolution;
    Vector3 localUp;
    Vector3 axisA;
    Vector3 axisB;

  private:
    /// Points a batch of BuildRows holds at most (one row at least).
    static constexpr std::size_t kBatchPoints = 2048;

    /// Row y's points on the unit sphere into coordinate arrays of resolution floats.
    void FillRow(int y, float* xs, float* ys, float* zs) const;

    /// Whether the mesh still holds what this face last gave it: no one else has changed it.
    bool MeshUnchanged() const;

    /// The mesh's version after this face last changed it; 0: never.
    std::uint64_t meshVersion_ = 0;
    /// This build swaps its vertices and normals into the mesh, whose triangles are this grid's
    /// already; vertices_ and normals_ (and uv_, swapped the same way) then keep the mesh's
    /// previous ones between builds, so that a rebuild neither allocates nor copies.
    bool swapping_ = false;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> keptUV_;
    std::vector<Vector2> uv_;
};

}  // namespace aero::PlanetGeneration
