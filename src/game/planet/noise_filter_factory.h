#pragma once

#include <memory>

#include "game/planet/i_noise_filter.h"
#include "game/planet/noise_settings.h"

namespace aero::PlanetGeneration {

class NoiseFilterFactory {
  public:
    /// The filter of settings' type over that type's settings; null for an unknown type.
    static std::unique_ptr<INoiseFilter> CreateNoiseFilter(const NoiseSettings& settings);
};

}  // namespace aero::PlanetGeneration
