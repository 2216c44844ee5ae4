/*
 * Colours a planet by biome. A texture holds one row per biome, and the percent computed for a
 * point tells which row, or blend of neighbouring rows, applies there. UpdateSettings must come
 * first, since it supplies the settings, texture and noise filter that the other methods use
 * without checking.
 */
#include "game/planet/color_generator.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/planet/lanes.h"
#include "game/planet/noise_filter_factory.h"

namespace aero::PlanetGeneration {

void ColorGenerator::UpdateSettings(std::shared_ptr<ColorSettings> newSettings) {
    settings = std::move(newSettings);
    const int biomes = static_cast<int>(settings->biomeColorSettings.biomes.size());
    // The texture is kept while the number of biomes stays the same; the noise filter is rebuilt
    // on each call.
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

namespace {

/// The biome row blend at one height (or four): a biome's row takes over across blendAmount
/// around its start height.
template <typename T>
T PercentAt(const ColorSettings::BiomeColorSettings& settings, T heightPercent) {
    const auto& biomes = settings.biomes;
    // The added 0.001 keeps the range above zero when blendAmount is 0, so the division below
    // stays defined.
    const float blendRange = settings.blendAmount / 2 + 0.001f;
    T index{};
    for (std::size_t i = 0; i < biomes.size(); ++i) {
        const T d = heightPercent - biomes[i].startHeight;
        const float row = static_cast<float>(i);
        // Clear of the border the weight is exactly 0 or 1, as the clamped division would give;
        // most points are clear of every border, and skip the division.
        const auto below = d <= -blendRange;
        const auto above = d >= blendRange;
        // With four heights at once, the shortcut is taken only if all of them are clear of this
        // border.
        if (!detail::Any(!(below | above))) {
            index = detail::Select(below, index, T{} + row);
            continue;
        }
        // Biomes starting at 0 and 0.5 with blendAmount 0.1 give a blendRange of 0.051. At height
        // 0.5 the first sets index 0, the second has w = 0.5, and the result is 0.5, halfway
        // between the rows.
        const T w = detail::Clamp01((d - -blendRange) / (blendRange - -blendRange));
        const T blended = index * (1.0f - w) + row * w;
        index = detail::Select(below, index, detail::Select(above, T{} + row, blended));
    }
    // Scales the row to 0 to 1; the max avoids dividing by zero when there is a single biome.
    return index / static_cast<float>(std::max(1, static_cast<int>(biomes.size()) - 1));
}

}  // namespace

float ColorGenerator::PercentFromHeight(float heightPercent) const {
    return PercentAt(settings->biomeColorSettings, heightPercent);
}

float ColorGenerator::BiomePercentFromPoint(Vector3 p) const {
    const auto& biome = settings->biomeColorSettings;
    // On the unit sphere, y from −1 to 1 becomes a height from 0 to 1, which the noise then
    // shifts.
    const float heightPercent =
        (p.y + 1) / 2 + (biomeNoiseFilter->Evaluate(p) - biome.noiseOffset) * biome.noiseStrength;
    return PercentFromHeight(heightPercent);
}

void ColorGenerator::BiomePercentFromPoints(const float* x, const float* y, const float* z,
                                            std::size_t count, float* out, float* scratch) const {
    const auto& biome = settings->biomeColorSettings;
    // scratch must hold (kScratchPerPoint + 1) × count floats: the filter's working space, then
    // the noise values.
    float* noise = scratch + INoiseFilter::kScratchPerPoint * count;
    biomeNoiseFilter->Evaluate(x, y, z, noise, count, scratch);
    // Uses the same formula as BiomePercentFromPoint; change the two together.
    detail::ForLanes(count, [&]<typename T>(std::size_t n) {
        const T heightPercent =
            (detail::Load<T>(y + n) + 1.0f) / 2.0f +
            (detail::Load<T>(noise + n) - biome.noiseOffset) * biome.noiseStrength;
        detail::Store(out + n, PercentAt(biome, heightPercent));
    });
}

void ColorGenerator::UpdateColors() {
    const auto& biomes = settings->biomeColorSettings.biomes;
    // Sized from the texture but filled from the settings, so UpdateSettings must run again after
    // the number of biomes changes.
    std::vector<Color> colours(static_cast<std::size_t>(texture->Width() * texture->Height()));
    std::size_t index = 0;
    for (const auto& biome : biomes) {
        const float keep = 1 - biome.tintPercent;
        const float tint = biome.tintPercent;
        for (int j = 0; j < textureResolution; ++j) {
            // Dividing by textureResolution − 1 makes the first pixel sample the gradient at 0 and
            // the last at 1.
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
