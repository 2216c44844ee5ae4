/*
 * Checks how a ColorGenerator turns biome settings into a row position, a texture and material
 * properties. The tests build settings in memory with the two helpers below and hand them over
 * through UpdateSettings before asking for anything else. Position queries are then compared with
 * hand-worked fractions or with each other, while colour tests read pixels back from the texture.
 * Settings and generator share one material, so a test can look there for what the generator
 * published.
 */
#include "game/planet/color_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace aero::test {
namespace {

using namespace PlanetGeneration;
using Biome = ColorSettings::BiomeColorSettings::Biome;

Biome MakeBiome(float startHeight, Color low = {0, 0, 0}, Color high = {1, 1, 1}) {
    Biome biome;
    biome.gradient = Gradient::TwoColor(low, high);
    biome.startHeight = startHeight;
    return biome;
}

// With the default zero blend and zero noise strength the borders are hard, which lets a test
// expect exact fractions. The noise offset of 0.5 is set in either case. The new material gives a
// test somewhere to read published properties from.
std::shared_ptr<ColorSettings> Settings(std::vector<Biome> biomes, float blend = 0,
                                        float noiseStrength = 0) {
    auto settings = std::make_shared<ColorSettings>();
    settings->planetMaterial = std::make_shared<Material>("Planet");
    settings->biomeColorSettings.biomes = std::move(biomes);
    settings->biomeColorSettings.blendAmount = blend;
    settings->biomeColorSettings.noiseStrength = noiseStrength;
    settings->biomeColorSettings.noiseOffset = 0.5f;
    return settings;
}

TEST(ColorGeneratorTest, BiomePercentRunsFromTheBottomPoleToTheTop) {
    ColorGenerator generator;
    // Three biomes make the result the row index divided by 2. The point (1, 0, 0) has y = 0, so
    // its heightPercent is (0 + 1) / 2 = 0.5; that lies between the starts 0.4 and 0.7, in row 1,
    // giving 1 / 2 = 0.5.
    generator.UpdateSettings(Settings({MakeBiome(0), MakeBiome(0.4f), MakeBiome(0.7f)}));
    struct Case {
        Vector3 point;
        float percent;
    };
    const Case cases[] = {{{0, -1, 0}, 0.0f},
                          {{1, 0, 0}, 0.5f},
                          {{0, 1, 0}, 1.0f},
                          {{0, -0.6f, 0.8f}, 0.0f},  // heightPercent 0.2, the first band
                          {{0, 0.6f, 0.8f}, 1.0f}};  // 0.8, clear into the last
    for (const Case& c : cases) {
        EXPECT_EQ(generator.BiomePercentFromPoint(c.point), c.percent) << c.point;
    }
}

TEST(ColorGeneratorTest, ASingleBiomeIsRowZeroEverywhere) {
    ColorGenerator generator;
    // One biome would make a divisor of count - 1 zero, and the bottom pole lies below its start
    // of 0.3. Exactly 0 is expected even so, with blend and noise switched on; a NaN would fail,
    // as it equals nothing.
    generator.UpdateSettings(Settings({MakeBiome(0.3f)}, 0.5f, 1));
    for (const Vector3 p : {Vector3{0, -1, 0}, Vector3{0, 1, 0}, Vector3{0.6f, 0, 0.8f}}) {
        EXPECT_EQ(generator.BiomePercentFromPoint(p), 0.0f) << p;
    }
}

TEST(ColorGeneratorTest, BordersBlendOverTheBlendAmountAndTheBatchAgreesBitForBit) {
    ColorGenerator generator;
    generator.UpdateSettings(Settings({MakeBiome(0), MakeBiome(0.5f)}, 0.4f, 0.3f));
    // Straddling the border (y = 0, heightPercent 0.5 before the noise) the row lies in between.
    const float middle = generator.BiomePercentFromPoint({1, 0, 0});
    EXPECT_GT(middle, 0.0f);
    EXPECT_LT(middle, 1.0f);
    std::mt19937 random(3);
    std::normal_distribution<float> normal;
    std::vector<float> x, y, z;
    for (int i = 0; i < 999; ++i) {
        // Normalizing three normal samples spreads the points evenly over the sphere. The odd
        // count of 999 cannot be split into whole groups of 4 or 8, so a batch also has to handle
        // a remainder.
        const Vector3 p = Vector3{normal(random), normal(random), normal(random)}.Normalized();
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    std::vector<float> out(x.size());
    // The caller supplies the working memory: kScratchPerPoint floats for each point and one more
    // per point on top.
    std::vector<float> scratch(x.size() * (INoiseFilter::kScratchPerPoint + 1));
    generator.BiomePercentFromPoints(x.data(), y.data(), z.data(), x.size(), out.data(),
                                     scratch.data());
    int between = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const float single = generator.BiomePercentFromPoint({x[i], y[i], z[i]});
        ASSERT_EQ(out[i], single) << "point " << i;
        between += single > 0 && single < 1;
    }
    // Without a point inside the blend zone, the loop would have compared nothing but plain zeros
    // and ones.
    EXPECT_GT(between, 0);
}

TEST(ColorGeneratorTest, RowsHoldTheGradientMixedWithTheTint) {
    struct Case {
        float tintPercent;
        Color expectedAt0;
        Color expectedAt49;
    };
    const Color tint{0.2f, 0.6f, 1.0f, 1.0f};
    // A tint percent of 0.5 averages gradient and tint. Red at the black end is (0 + 0.2) / 2 =
    // 0.1 and at the white end (1 + 0.2) / 2 = 0.6.
    const Case cases[] = {{0, {0, 0, 0, 1}, {1, 1, 1, 1}},
                          {1, tint, tint},
                          {0.5f, {0.1f, 0.3f, 0.5f, 1}, {0.6f, 0.8f, 1.0f, 1}}};
    for (const Case& c : cases) {
        Biome biome = MakeBiome(0);
        biome.tint = tint;
        biome.tintPercent = c.tintPercent;
        // Row 0 is solid red and untinted, so swapped rows or a tint leaking into its neighbour
        // would show.
        auto settings = Settings({MakeBiome(0, {1, 0, 0}, {1, 0, 0}), biome});
        ColorGenerator generator;
        generator.UpdateSettings(settings);
        generator.UpdateColors();
        // The size checks are fatal because the pixel reads below rely on column 49 and row 1
        // existing.
        ASSERT_EQ(generator.texture->Width(), 50);
        ASSERT_EQ(generator.texture->Height(), 2);
        EXPECT_EQ(settings->planetMaterial->GetTexture("_texture"), generator.texture);
        const auto near = [](Color a, Color b) {
            // One step of an 8-bit channel is allowed: 0.1 falls between 25/255 and 26/255, and
            // either passes.
            const float tol = 1.0f / 255;
            return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol &&
                   std::fabs(a.b - b.b) <= tol && std::fabs(a.a - b.a) <= tol;
        };
        EXPECT_TRUE(near(generator.texture->GetPixel(0, 1), c.expectedAt0))
            << "tint " << c.tintPercent << ": " << generator.texture->GetPixel(0, 1);
        EXPECT_TRUE(near(generator.texture->GetPixel(49, 1), c.expectedAt49))
            << "tint " << c.tintPercent << ": " << generator.texture->GetPixel(49, 1);
        EXPECT_TRUE(near(generator.texture->GetPixel(25, 0), {1, 0, 0, 1})) << "row 0";
    }
}

TEST(ColorGeneratorTest, TheTextureIsReplacedOnlyWhenTheNumberOfBiomesChanges) {
    ColorGenerator generator;
    auto settings = Settings({MakeBiome(0), MakeBiome(0.5f)});
    generator.UpdateSettings(settings);
    const auto first = generator.texture;
    // The same settings object is edited in place and handed over again. A tint alters colours but
    // leaves two rows, so the texture object must stay; a third biome needs a third row and
    // therefore a new one.
    settings->biomeColorSettings.biomes[1].tint = {1, 0, 0};
    generator.UpdateSettings(settings);
    EXPECT_EQ(generator.texture, first);
    settings->biomeColorSettings.biomes.push_back(MakeBiome(0.8f));
    generator.UpdateSettings(settings);
    EXPECT_NE(generator.texture, first);
    EXPECT_EQ(generator.texture->Height(), 3);
}

TEST(ColorGeneratorTest, UpdateElevationHandsTheRangeToTheMaterial) {
    ColorGenerator generator;
    auto settings = Settings({MakeBiome(0)});
    generator.UpdateSettings(settings);
    MinMax range;
    range.AddValue(0.9f);
    range.AddValue(1.4f);
    generator.UpdateElevation(range);
    // The smallest value goes to the first component and the largest to the second; the other two
    // stay zero.
    EXPECT_EQ(settings->planetMaterial->GetVector("_elevationMinMax"),
              (Material::Vector4{0.9f, 1.4f, 0, 0}));
}

}  // namespace
}  // namespace aero::test
