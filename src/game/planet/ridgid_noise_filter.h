#pragma once

#include "game/planet/i_noise_filter.h"
#include "game/planet/noise.h"
#include "game/planet/noise_settings.h"

namespace aero::PlanetGeneration {

/// Octaves of folded noise (1 − |n|, squared) whose detail is weighted by the octave before:
/// sharp mountain ridges.
class RidgidNoiseFilter : public INoiseFilter {
  public:
    explicit RidgidNoiseFilter(const NoiseSettings::RidgidNoiseSettings& layerSettings)
        : settings(layerSettings) {}

    float Evaluate(Vector3 point) const override;
    void Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count,
                  float* scratch) const override;

    NoiseSettings::RidgidNoiseSettings settings;
    Noise noise;
};

}  // namespace aero::PlanetGeneration
