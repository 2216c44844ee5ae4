#include "game/planet/color_generator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/math/mathf.h"
#include "game/planet/noise_filter_factory.h"

namespace aero::PlanetGeneration {

void ColorGenerator::UpdateSettings(std::shared_ptr<ColorSettings> newSettings) {
    settings = std::move(newSettings);
    const int biomes = static_cast<int>(settings->biomeColorSettings.biomes.size());
    if (!texture || texture->Height() != biomes) {
        texture = std::make_shared<Texture2D>(textureResolution, biomes, "planet biomes");
    }
    biomeNoiseFilter = NoiseFilterFactory::CreateNoiseFilter(settings->biomeColorSettings.noise);
}

void ColorGenerator::UpdateElevation(const MinMax& elevationMinMax) {
    if (settings->planetMaterial) {
        settings->planetMaterial->SetVector("_elevationMinMax",
                                            {elevationMinMax.Min(), elevationMinMax.Max(), 0, 0});
    }
}

float ColorGenerator::PercentFromHeight(float heightPercent) const {
    const auto& biomes = settings->biomeColorSettings.biomes;
    const float blendRange = settings->biomeColorSettings.blendAmount / 2 + 0.001f;
    float index = 0;
    for (std::size_t i = 0; i < biomes.size(); ++i) {
        const float d = heightPercent - biomes[i].startHeight;
        // Clear of the border the weight is exactly 0 or 1, as the clamped division would give.
        if (d <= -blendRange) {
            continue;
        }
        if (d >= blendRange) {
            index = static_cast<float>(i);
            continue;
        }
        const float w = Mathf::InverseLerp(-blendRange, blendRange, d);
        index = index * (1 - w) + static_cast<float>(i) * w;
    }
    return index / static_cast<float>(std::max(1, static_cast<int>(biomes.size()) - 1));
}

float ColorGenerator::BiomePercentFromPoint(Vector3 p) const {
    const auto& biome = settings->biomeColorSettings;
    const float heightPercent =
        (p.y + 1) / 2 + (biomeNoiseFilter->Evaluate(p) - biome.noiseOffset) * biome.noiseStrength;
    return PercentFromHeight(heightPercent);
}

void ColorGenerator::BiomePercentFromPoints(const float* x, const float* y, const float* z,
                                            std::size_t count, float* out, float* scratch) const {
    const auto& biome = settings->biomeColorSettings;
    float* noise = scratch + INoiseFilter::kScratchPerPoint * count;
    biomeNoiseFilter->Evaluate(x, y, z, noise, count, scratch);
    for (std::size_t n = 0; n < count; ++n) {
        const float heightPercent =
            (y[n] + 1) / 2 + (noise[n] - biome.noiseOffset) * biome.noiseStrength;
        out[n] = PercentFromHeight(heightPercent);
    }
}

void ColorGenerator::UpdateColors() {
    const auto& biomes = settings->biomeColorSettings.biomes;
    std::vector<Color> colours(static_cast<std::size_t>(texture->Width() * texture->Height()));
    std::size_t index = 0;
    for (const auto& biome : biomes) {
        const float keep = 1 - biome.tintPercent;
        const float tint = biome.tintPercent;
        for (int j = 0; j < textureResolution; ++j) {
            const Color c =
                biome.gradient.Evaluate(static_cast<float>(j) / (textureResolution - 1.0f));
            colours[index++] = {c.r * keep + biome.tint.r * tint, c.g * keep + biome.tint.g * tint,
                                c.b * keep + biome.tint.b * tint, c.a * keep + biome.tint.a * tint};
        }
    }
    texture->SetPixels(colours);
    texture->Apply();
    if (settings->planetMaterial) {
        settings->planetMaterial->SetTexture("_texture", texture);
    }
}

}  // namespace aero::PlanetGeneration
