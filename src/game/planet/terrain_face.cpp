#include "game/planet/terrain_face.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "game/planet/color_generator.h"
#include "game/planet/lanes.h"

namespace aero::PlanetGeneration {

TerrainFace::TerrainFace(ShapeGenerator& generator, std::shared_ptr<Mesh> faceMesh,
                         int faceResolution, Vector3 up)
    : shapeGenerator(&generator),
      mesh(std::move(faceMesh)),
      resolution(faceResolution),
      localUp(up),
      axisA(up.y, up.z, up.x),
      axisB(Vector3::Cross(up, axisA)) {}

Vector3 TerrainFace::PointOnUnitSphere(int x, int y) const {
    const float px = static_cast<float>(x) / static_cast<float>(resolution - 1);
    const float py = static_cast<float>(y) / static_cast<float>(resolution - 1);
    const Vector3 pointOnCube = localUp + (px - 0.5f) * 2 * axisA + (py - 0.5f) * 2 * axisB;
    return pointOnCube.Normalized();
}

void TerrainFace::FillRow(int y, float* xs, float* ys, float* zs) const {
    // PointOnUnitSphere four points at a time, each float operation as Vector3 does it.
    using detail::Float4;
    const auto r = static_cast<std::size_t>(resolution);
    const float steps = static_cast<float>(resolution - 1);
    const float py = static_cast<float>(y) / steps;
    const Vector3 b = (py - 0.5f) * 2 * axisB;
    detail::ForLanes(r, [&]<typename T>(std::size_t x) {
        T column;
        if constexpr (std::is_same_v<T, Float4>) {
            const auto at = static_cast<float>(x);
            column = Float4{at, at + 1, at + 2, at + 3};
        } else {
            column = static_cast<float>(x);
        }
        const T t = (column / steps - 0.5f) * 2.0f;
        const T cx = localUp.x + t * axisA.x + b.x;
        const T cy = localUp.y + t * axisA.y + b.y;
        const T cz = localUp.z + t * axisA.z + b.z;
        const T m = detail::Sqrt(cx * cx + cy * cy + cz * cz);
        const bool anyShort = detail::Any(m <= 1e-5f);
        if (anyShort) {
            // A vector too short to normalise; only a degenerate face has one.
            for (std::size_t i = 0; i < sizeof(T) / sizeof(float); ++i) {
                const Vector3 p = PointOnUnitSphere(static_cast<int>(x + i), y);
                xs[x + i] = p.x;
                ys[x + i] = p.y;
                zs[x + i] = p.z;
            }
            return;
        }
        detail::Store(xs + x, cx / m);
        detail::Store(ys + x, cy / m);
        detail::Store(zs + x, cz / m);
    });
}

void TerrainFace::ConstructMesh() {
    ShapeWorkspace workspace(static_cast<std::size_t>(resolution));
    BeginMesh();
    BuildRows(0, resolution, &shapeGenerator->elevationMinMax, nullptr, workspace);
    BuildNormalRows(0, resolution, workspace);
    FinishMesh();
}

bool TerrainFace::MeshUnchanged() const {
    return meshVersion_ != 0 && mesh->Version() == meshVersion_;
}

void TerrainFace::TakeOver(TerrainFace& previous) {
    if (previous.mesh != mesh) {
        return;
    }
    meshVersion_ = previous.meshVersion_;
    vertices_ = std::move(previous.vertices_);
    normals_ = std::move(previous.normals_);
    uv_ = std::move(previous.uv_);
    previous.meshVersion_ = 0;
}

void TerrainFace::BeginMesh(bool keepUVs) {
    const std::size_t count =
        static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution);
    // The same grid as last time: the new vertices go into spare storage and are swapped in,
    // keeping the mesh's triangles (and its coordinates, which the colour pass may replace).
    swapping_ = MeshUnchanged() && mesh->VertexCount() == count;
    if (swapping_) {
        vertices_.resize(count);
        normals_.resize(count);
        return;
    }
    // The mesh's old storage is refilled: a rebuild at the same resolution allocates nothing.
    std::vector<Vector2> uv;
    mesh->ClearInto(vertices_, normals_, uv);
    vertices_.resize(count);
    normals_.resize(count);
    (keepUVs ? keptUV_ : uv_) = std::move(uv);
}

void TerrainFace::BuildRows(int firstRow, int endRow, MinMax* range,
                            const ColorGenerator* colorGenerator, ShapeWorkspace& workspace) {
    const auto r = static_cast<std::size_t>(resolution);
    // Whole rows at a time, as many as make a batch: the noise loop then runs long enough to
    // pay for filling and draining its pipeline, while the batch's buffers stay in the cache.
    const int rowsPerBatch = static_cast<int>(std::max<std::size_t>(1, kBatchPoints / r));
    for (int y = firstRow; y < endRow; y += rowsPerBatch) {
        const int rows = std::min(rowsPerBatch, endRow - y);
        const std::size_t count = static_cast<std::size_t>(rows) * r;
        workspace.Reserve(count);
        float* xs = workspace.x.data();
        float* ys = workspace.y.data();
        float* zs = workspace.z.data();
        for (int row = 0; row < rows; ++row) {
            const std::size_t at = static_cast<std::size_t>(row) * r;
            FillRow(y + row, xs + at, ys + at, zs + at);
        }
        const std::size_t first = static_cast<std::size_t>(y) * r;
        if (range) {
            shapeGenerator->CalculatePointsOnPlanet(xs, ys, zs, count, vertices_.data() + first,
                                                    *range, workspace);
        }
        if (colorGenerator) {
            float* percent = workspace.elevation.data();
            colorGenerator->BiomePercentFromPoints(xs, ys, zs, count, percent,
                                                   workspace.scratch.data());
            Vector2* uv = uv_.data() + first;
            for (std::size_t n = 0; n < count; ++n) {
                uv[n] = {percent[n], 0};
            }
        }
    }
}

std::vector<std::uint32_t> TerrainFace::Triangles(int resolution) {
    const auto r = static_cast<std::uint32_t>(resolution);
    std::vector<std::uint32_t> triangles;
    triangles.reserve(static_cast<std::size_t>(r - 1) * (r - 1) * 6);
    for (std::uint32_t y = 0; y + 1 < r; ++y) {
        for (std::uint32_t x = 0; x + 1 < r; ++x) {
            const std::uint32_t v = x + y * r;
            triangles.insert(triangles.end(), {v, v + r + 1, v + r, v, v + 1, v + r + 1});
        }
    }
    return triangles;
}

namespace {

using detail::Float4;

/// A vector's x, y and z in the first three lanes: each lane then does the float operation
/// Vector3 does on that component.
Float4 Lanes(Vector3 v) {
    return Float4{v.x, v.y, v.z, 0.0f};
}

/// Vector3::Cross, component for component the same operations.
Float4 Cross(Float4 a, Float4 b) {
    using Order = int __attribute__((vector_size(16)));
    const Order yzx = {1, 2, 0, 3};
    const Order zxy = {2, 0, 1, 3};
    return __builtin_shuffle(a, yzx) * __builtin_shuffle(b, zxy) -
           __builtin_shuffle(a, zxy) * __builtin_shuffle(b, yzx);
}

/// Vector3::Normalized of the first three lanes.
Vector3 Normalized(Float4 v) {
    const Float4 squares = v * v;
    const float m = std::sqrt(squares[0] + squares[1] + squares[2]);
    if (!(m > 1e-5f)) {
        return Vector3::Zero();
    }
    const Float4 unit = v / m;
    return {unit[0], unit[1], unit[2]};
}

}  // namespace

void TerrainFace::BuildNormalRows(int firstRow, int endRow, ShapeWorkspace& workspace) {
    // Gathered rather than scattered, so that bands of rows can be done at once: cell (cx, cy)
    // with corners a (cx, cy), b (cx + 1, cy), c (cx, cy + 1), d (cx + 1, cy + 1) holds the
    // triangles (a, d, c) and (a, b, d), and a vertex sums those of the up to four cells around
    // it. The two rows of cells a row of vertices touches are worked out once each.
    const int r = resolution;
    const int cells = r - 1;
    const Vector3* p = vertices_.data();
    workspace.cells.resize(2 * static_cast<std::size_t>(cells));
    ShapeWorkspace::Cell* below = workspace.cells.data();
    ShapeWorkspace::Cell* above = below + cells;
    const auto row = [&](int cy, ShapeWorkspace::Cell* out) {
        const Vector3* lower = p + cy * r;
        const Vector3* upper = lower + r;
        Float4 a = Lanes(lower[0]);
        Float4 c = Lanes(upper[0]);
        for (int cx = 0; cx < cells; ++cx) {
            const Float4 b = Lanes(lower[cx + 1]);
            const Float4 d = Lanes(upper[cx + 1]);
            out[static_cast<std::size_t>(cx)] = {Cross(d - a, c - a), Cross(b - a, d - a)};
            a = b;
            c = d;
        }
    };
    if (firstRow > 0) {
        row(firstRow - 1, below);
    }
    for (int y = firstRow; y < endRow; ++y) {
        if (y < cells) {
            row(y, above);
        }
        Vector3* normals = normals_.data() + static_cast<std::size_t>(y) * r;
        for (int x = 0; x < r; ++x) {
            Float4 sum{};
            const auto cx = static_cast<std::size_t>(x);
            if (y < cells) {
                if (x < cells) {  // this vertex is the cell's a
                    sum += above[cx].adc + above[cx].abd;
                }
                if (x > 0) {  // b
                    sum += above[cx - 1].abd;
                }
            }
            if (y > 0) {
                if (x < cells) {  // c
                    sum += below[cx].adc;
                }
                if (x > 0) {  // d
                    sum += below[cx - 1].adc + below[cx - 1].abd;
                }
            }
            normals[x] = Normalized(sum);
        }
        std::swap(below, above);
    }
}

void TerrainFace::FinishMesh() {
    FinishMesh(swapping_ ? std::vector<std::uint32_t>{} : Triangles(resolution));
}

void TerrainFace::FinishMesh(const std::vector<std::uint32_t>& triangles) {
    if (swapping_) {
        mesh->SwapVertices(vertices_, normals_);
        meshVersion_ = mesh->Version();
        return;
    }
    mesh->Clear();
    mesh->SetVertices(std::move(vertices_));
    mesh->AssignTriangles(triangles);
    mesh->SetNormals(std::move(normals_));
    // A rebuild at another resolution has no coordinates to keep.
    if (keptUV_.size() == mesh->VertexCount()) {
        mesh->SetUV(std::move(keptUV_));
    }
    vertices_ = {};
    normals_ = {};
    keptUV_ = {};
    meshVersion_ = mesh->Version();
}

void TerrainFace::UpdateUVs(const ColorGenerator& colorGenerator) {
    ShapeWorkspace workspace(static_cast<std::size_t>(resolution));
    BeginUVs();
    BuildRows(0, resolution, nullptr, &colorGenerator, workspace);
    FinishUVs();
}

void TerrainFace::BeginUVs() {
    uv_.resize(static_cast<std::size_t>(resolution) * static_cast<std::size_t>(resolution));
}

void TerrainFace::FinishUVs() {
    if (uv_.size() != mesh->VertexCount()) {
        uv_ = {};
        return;
    }
    const bool unchanged = MeshUnchanged();
    // The mesh's old coordinates stay behind as the next build's storage, when they fit.
    if (unchanged && mesh->UV().size() == uv_.size()) {
        mesh->SwapUV(uv_);
    } else {
        mesh->SetUV(std::move(uv_));
        uv_ = {};
    }
    if (unchanged) {
        meshVersion_ = mesh->Version();
    }
}

}  // namespace aero::PlanetGeneration
