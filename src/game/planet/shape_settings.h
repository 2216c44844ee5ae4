#pragma once

#include <vector>

#include "game/planet/noise_settings.h"

namespace aero::PlanetGeneration {

/// The planet's radius and the noise layers that raise its surface.
struct ShapeSettings {
    struct NoiseLayer {
        bool enabled = true;
        bool useFirstLayerAsMask = false;
        NoiseSettings noiseSettings;
    };

    float planetRadius = 1;
    std::vector<NoiseLayer> noiseLayers;
};

}  // namespace aero::PlanetGeneration
