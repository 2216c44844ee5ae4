#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/vector3.h"
#include "game/planet/i_noise_filter.h"
#include "game/planet/lanes.h"
#include "game/planet/min_max.h"
#include "game/planet/shape_settings.h"

namespace aero::PlanetGeneration {

/// Buffers one thread reuses for batches of up to `capacity` points, so a build allocates once
/// per thread, never per vertex.
struct ShapeWorkspace {
    explicit ShapeWorkspace(std::size_t points = 0) { Reserve(points); }
    /// Grows every buffer to hold `points` (never shrinks); pointers into them stay valid while
    /// no larger batch comes.
    void Reserve(std::size_t points);

    std::size_t capacity = 0;
    /// A batch's points on the unit sphere.
    std::vector<float> x, y, z;
    std::vector<float> first, layer, elevation;
    /// The points a masking first layer leaves standing (first value not 0): their places in
    /// the batch and their coordinates.
    std::vector<std::uint32_t> unmasked;
    std::vector<float> unmaskedX, unmaskedY, unmaskedZ;
    /// The filters' own space, and one more float a point for the biome noise.
    std::vector<float> scratch;
    /// The two triangles' normals of a grid cell, for two rows of cells while normals are built.
    struct Cell {
        detail::Float4 adc, abd;
    };
    std::vector<Cell> cells;
};

/// Turns points on the unit sphere into points on the planet's surface through the layers of a
/// ShapeSettings.
class ShapeGenerator {
  public:
    void UpdateSettings(const ShapeSettings& newSettings);
    Vector3 CalculatePointOnPlanet(Vector3 pointOnUnitSphere);

    /// CalculatePointOnPlanet for count points (coordinate arrays), bit for bit, adding the
    /// elevations to `range` instead of elevationMinMax. Safe from many threads at once.
    void CalculatePointsOnPlanet(const float* x, const float* y, const float* z, std::size_t count,
                                 Vector3* out, MinMax& range, ShapeWorkspace& workspace) const;

    ShapeSettings settings;
    std::vector<std::unique_ptr<INoiseFilter>> noiseFilters;
    MinMax elevationMinMax;
};

}  // namespace aero::PlanetGeneration
