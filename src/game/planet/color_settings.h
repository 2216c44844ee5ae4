#pragma once

#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "game/planet/noise_settings.h"

namespace aero::PlanetGeneration {

/// The planet's material and its biome bands, bottom pole to top pole.
struct ColorSettings {
    struct BiomeColorSettings {
        struct Biome {
            /// Colour by elevation, lowest (0) to highest (1).
            Gradient gradient;
            Color tint;
            /// Where the band starts, 0 (bottom pole) to 1 (top pole).
            float startHeight = 0;
            /// Share of the tint in the final colour, 0 to 1.
            float tintPercent = 0;
        };

        /// In increasing startHeight.
        std::vector<Biome> biomes;
        /// Makes the band borders irregular.
        NoiseSettings noise;
        float noiseOffset = 0;
        float noiseStrength = 0;
        /// Width of the blend between bands, 0 to 1.
        float blendAmount = 0;
    };

    std::shared_ptr<Material> planetMaterial;
    BiomeColorSettings biomeColorSettings;
};

}  // namespace aero::PlanetGeneration
