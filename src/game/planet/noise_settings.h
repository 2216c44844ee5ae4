#pragma once

#include "engine/math/vector3.h"

namespace aero::PlanetGeneration {

/// One noise layer's description: which filter, and the settings of both kinds (the filter type
/// picks one).
struct NoiseSettings {
    enum class FilterType { Simple = 0, Ridgid = 1 };

    struct SimpleNoiseSettings {
        float strength = 1;
        /// Octaves, 1 to 8.
        int numOfLayers = 1;
        float baseRoughness = 1;
        float roughness = 2;
        float persistence = 0.5f;
        Vector3 center;
        float minValue = 0;
    };

    struct RidgidNoiseSettings : SimpleNoiseSettings {
        float weightMultiplier = 0.8f;
    };

    FilterType filterType = FilterType::Simple;
    SimpleNoiseSettings simpleNoiseSettings;
    RidgidNoiseSettings ridgidNoiseSettings;
};

}  // namespace aero::PlanetGeneration
