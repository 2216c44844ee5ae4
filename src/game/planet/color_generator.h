#pragma once

#include <cstddef>
#include <memory>

#include "engine/math/vector3.h"
#include "engine/render/texture2d.h"
#include "game/planet/color_settings.h"
#include "game/planet/i_noise_filter.h"
#include "game/planet/min_max.h"

namespace aero::PlanetGeneration {

/// The planet material's inputs: a texture of one row per biome and one column per elevation
/// step ("_texture"), the elevation range ("_elevationMinMax"), and each vertex's place between
/// the biome rows.
class ColorGenerator {
  public:
    static constexpr int textureResolution = 50;

    void UpdateSettings(std::shared_ptr<ColorSettings> newSettings);
    void UpdateElevation(const MinMax& elevationMinMax);
    /// 0 at the first biome's row, 1 at the last's.
    float BiomePercentFromPoint(Vector3 pointOnUnitSphere) const;
    /// The same for count points (coordinate arrays), bit for bit; scratch holds
    /// (INoiseFilter::kScratchPerPoint + 1) × count floats. Safe from many threads at once.
    void BiomePercentFromPoints(const float* x, const float* y, const float* z, std::size_t count,
                                float* out, float* scratch) const;
    void UpdateColors();

    std::shared_ptr<ColorSettings> settings;
    std::shared_ptr<Texture2D> texture;
    std::unique_ptr<INoiseFilter> biomeNoiseFilter;

  private:
    float PercentFromHeight(float heightPercent) const;
};

}  // namespace aero::PlanetGeneration
