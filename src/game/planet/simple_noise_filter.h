/*
 * Declares a noise filter that evaluates single points or whole batches from its own settings and
 * noise.
 */
#pragma once

#include "game/planet/i_noise_filter.h"
#include "game/planet/noise.h"
#include "game/planet/noise_settings.h"

namespace aero::PlanetGeneration {

/// Octaves of smooth noise, each shifted from [-1, 1] to [0, 1]: rolling continents.
class SimpleNoiseFilter : public INoiseFilter {
  public:
    explicit SimpleNoiseFilter(const NoiseSettings::SimpleNoiseSettings& layerSettings)
        : settings(layerSettings) {}

    float Evaluate(Vector3 point) const override;
    void Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count,
                  float* scratch) const override;

    // Held by value, so later edits to the layer's settings have no effect here until a new filter
    // is built.
    NoiseSettings::SimpleNoiseSettings settings;
    Noise noise;
};

}  // namespace aero::PlanetGeneration
