#pragma once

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
/// its faces over threads calls the pieces instead: Begin, then Build for disjoint row ranges
/// (from any threads at once), then Finish, each time on one thread.
class TerrainFace {
  public:
    TerrainFace(ShapeGenerator& shapeGenerator, std::shared_ptr<Mesh> mesh, int resolution,
                Vector3 localUp);

    void ConstructMesh();
    void UpdateUVs(const ColorGenerator& colorGenerator);

    /// Vertex x + y × resolution before the planet's shape is applied.
    Vector3 PointOnUnitSphere(int x, int y) const;

    void BeginMesh();
    /// Rows [firstRow, endRow) of vertices; their elevations go to `range`.
    void BuildMeshRows(int firstRow, int endRow, MinMax& range, ShapeWorkspace& workspace);
    /// Rows [firstRow, endRow) of normals, once every vertex is built: each the normalised sum
    /// of the area-weighted normals of the triangles around it.
    void BuildNormalRows(int firstRow, int endRow);
    /// Hands vertices, normals and `triangles` (Triangles(resolution)) to the mesh.
    void FinishMesh(const std::vector<std::uint32_t>& triangles);
    void FinishMesh();

    /// The triangle list every face of this resolution shares: per grid cell, (v, v + r + 1,
    /// v + r) and (v, v + 1, v + r + 1).
    static std::vector<std::uint32_t> Triangles(int resolution);

    void BeginUVs();
    void BuildUVRows(int firstRow, int endRow, const ColorGenerator& colorGenerator,
                     ShapeWorkspace& workspace);
    void FinishUVs();

    ShapeGenerator* shapeGenerator;
    std::shared_ptr<Mesh> mesh;
    int resolution;
    Vector3 localUp;
    Vector3 axisA;
    Vector3 axisB;

  private:
    /// One row of points on the unit sphere into the workspace's coordinate arrays.
    void FillRow(int y, ShapeWorkspace& workspace) const;

    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> keptUV_;
    std::vector<Vector2> uv_;
};

}  // namespace aero::PlanetGeneration
