/*
 * Loads planet shape and colour settings from JSON, both from the files in the data directory and
 * from text written into the tests. Good input is checked for the values and defaults it yields,
 * and bad input for a PlanetSettingsFileError whose message names the file and the place of the
 * fault. The Parse functions take a name alongside the text purely so that messages can quote it,
 * which lets most tests run without touching the disk.
 */
#include "game/planet/planet_settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace aero::test {
namespace {

using namespace PlanetGeneration;

// The path starts from the source directory given by the build, so an absolute AERO_SOURCE_DIR
// keeps the tests independent of the working directory.
const std::filesystem::path kDataDir = std::filesystem::path(AERO_SOURCE_DIR) / "data" / "planet";

TEST(PlanetSettingsFileTest, TheShippedSettingsLoad) {
    const ShapeSettings shape = PlanetSettingsFile::LoadShape(kDataDir / "shape.json");
    // The count is fatal because layers 0 and 1 are indexed next.
    ASSERT_EQ(shape.noiseLayers.size(), 3u);
    EXPECT_EQ(shape.noiseLayers[0].noiseSettings.filterType, NoiseSettings::FilterType::Simple);
    // "Ridgid" is the spelling the format requires; the bad-file cases below expect "Ridged" to be
    // refused.
    EXPECT_EQ(shape.noiseLayers[1].noiseSettings.filterType, NoiseSettings::FilterType::Ridgid);
    EXPECT_TRUE(shape.noiseLayers[1].useFirstLayerAsMask);
    const auto colour = PlanetSettingsFile::LoadColor(kDataDir / "color.json");
    ASSERT_NE(colour->planetMaterial, nullptr);
    EXPECT_EQ(colour->planetMaterial->shader, kPlanetShader);
    const auto& biomes = colour->biomeColorSettings.biomes;
    ASSERT_GE(biomes.size(), 5u);
    EXPECT_EQ(biomes.front().startHeight, 0.0f);
    // Ice caps at both poles: the highest ground of the first and last bands is white.
    for (const auto* cap : {&biomes.front(), &biomes.back()}) {
        const Color top = cap->gradient.Evaluate(1);
        // With channels no greater than 1, a sum above 2.8 forces each of the three above 0.8, so
        // a strong colour cast cannot pass as white.
        EXPECT_GT(top.r + top.g + top.b, 2.8f);
    }
}

TEST(PlanetSettingsFileTest, LeftOutFieldsTakeTheirDefaults) {
    // The layer is present but its noise settings are empty. Both the simple and the ridgid
    // sections must therefore be filled with defaults, whichever filter is in use.
    const ShapeSettings shape =
        PlanetSettingsFile::ParseShape(R"({"noiseLayers": [{"noiseSettings": {}}]})", "s.json");
    EXPECT_EQ(shape.planetRadius, 1.0f);
    ASSERT_EQ(shape.noiseLayers.size(), 1u);
    EXPECT_TRUE(shape.noiseLayers[0].enabled);
    EXPECT_EQ(shape.noiseLayers[0].noiseSettings.simpleNoiseSettings.roughness, 2.0f);
    EXPECT_EQ(shape.noiseLayers[0].noiseSettings.ridgidNoiseSettings.weightMultiplier, 0.8f);
}

TEST(PlanetSettingsFileTest, BadFilesNameTheFileAndTheField) {
    struct Case {
        // Selects the parser: true for shape settings, false for colour settings.
        bool shape;
        const char* text;
        // This need only be a part of the error text, so a case can leave out a long field path or
        // the exact limits of a range.
        const char* message;
    };
    // Field paths count from zero and point at the offending entry: with starts 0.5 and 0.2 it is
    // the second biome, biomes[1], that is reported. Unknown names are refused, so a misspelt
    // planetRadus cannot quietly fall back to a default, and weightMultiplier is rejected in the
    // simple section although the ridgid one has it. The lone "{" is reported at column 2, just
    // past its only character. The colour "#12345g" has the right length, so it tests the digits
    // themselves.
    const Case cases[] = {
        {true, "{", "f.json: line 1, column 2: not valid JSON"},
        {true, "[]", "f.json: the file must be a JSON object"},
        {true, R"({"planetRadius": "big"})", "f.json: planetRadius must be a number"},
        {true, R"({"planetRadius": 0})", "f.json: planetRadius must lie between"},
        {true, R"({"planetRadus": 2})", "f.json: planetRadus is not a known field"},
        {true, R"({"noiseLayers": {}})", "f.json: noiseLayers must be an array"},
        {true, R"({"noiseLayers": [{"enabled": 1}]})",
         "f.json: noiseLayers[0].enabled must be true or false"},
        {true, R"({"noiseLayers": [{}, {"noiseSettings": {"filterType": "Ridged"}}]})",
         R"(f.json: noiseLayers[1].noiseSettings.filterType must be "Simple" or "Ridgid")"},
        {true,
         R"({"noiseLayers": [{"noiseSettings": {"simpleNoiseSettings": {"numOfLayers": 9}}}]})",
         "f.json: noiseLayers[0].noiseSettings.simpleNoiseSettings.numOfLayers must be a whole "
         "number from 1 to 8"},
        {true,
         R"({"noiseLayers": [{"noiseSettings": {"simpleNoiseSettings": {"weightMultiplier": 1}}}]})",
         "simpleNoiseSettings.weightMultiplier is not a known field"},
        {true,
         R"({"noiseLayers": [{"noiseSettings": {"ridgidNoiseSettings": {"center": [1, 2]}}}]})",
         "ridgidNoiseSettings.center must be an array of three numbers"},
        {false, R"({})", "f.json: biomeColorSettings is missing"},
        {false, R"({"biomeColorSettings": {"biomes": []}})",
         "biomeColorSettings.biomes needs at least one biome"},
        {false, R"({"biomeColorSettings": {"biomes": [{"tint": "red"}]}})",
         R"(biomeColorSettings.biomes[0].tint must be a colour "#rrggbb" or "#rrggbbaa")"},
        {false, R"({"biomeColorSettings": {"biomes": [{"tintPercent": 2}]}})",
         "biomeColorSettings.biomes[0].tintPercent must lie between 0 and 1, got 2"},
        {false, R"({"biomeColorSettings": {"blendAmount": -1, "biomes": [{}]}})",
         "biomeColorSettings.blendAmount must lie between 0 and 1"},
        {false,
         R"({"biomeColorSettings": {"biomes": [{"startHeight": 0.5}, {"startHeight": 0.2}]}})",
         "biomeColorSettings.biomes[1].startHeight must not be below the biome before it"},
        {false, R"({"biomeColorSettings": {"biomes": [{"gradient": []}]}})",
         "biomeColorSettings.biomes[0].gradient needs at least one colour key"},
        {false, R"({"biomeColorSettings": {"biomes": [{"gradient": [{"time": 0}]}]}})",
         "biomeColorSettings.biomes[0].gradient[0].color is missing"},
        {false, R"({"biomeColorSettings": {"biomes": [{"gradient": [{"color": "#12345g"}]}]}})",
         "gradient[0].color must be a colour"},
    };
    for (const Case& c : cases) {
        try {
            if (c.shape) {
                PlanetSettingsFile::ParseShape(c.text, "f.json");
            } else {
                PlanetSettingsFile::ParseColor(c.text, "f.json");
            }
            // Reached only when the parser did not throw. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const PlanetSettingsFileError& error) {
            // Only PlanetSettingsFileError is caught. An exception of an unrelated type leaves the
            // loop and GoogleTest reports it as a failure.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.text << "\n  said: " << error.what();
        }
    }
}

TEST(PlanetSettingsFileTest, AMissingFileIsNamed) {
    try {
        PlanetSettingsFile::LoadShape("/nonexistent/shape.json");
        ADD_FAILURE() << "loaded a missing file";
    } catch (const PlanetSettingsFileError& error) {
        // Here the whole message must match: the path as it was passed in, then the reason.
        EXPECT_STREQ(error.what(), "/nonexistent/shape.json: cannot be opened");
    }
}

TEST(PlanetSettingsFileTest, ColoursReadAsHexWithOptionalAlpha) {
    // The two colours cover both lengths and both letter cases: "#ff8000" has no alpha, while
    // "#00FF0080" carries one in its last two digits.
    const auto colour = PlanetSettingsFile::ParseColor(
        R"({"biomeColorSettings": {"biomes": [{"tint": "#ff8000", "gradient": [{"color": "#00FF0080"}]}]}})",
        "c.json");
    const auto& biome = colour->biomeColorSettings.biomes[0];
    // A missing alpha means 1. The hex pair 80 is 128, so the channel is 128 / 255, about 0.502,
    // and not exactly one half.
    EXPECT_EQ(biome.tint, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(biome.gradient.ColorKeys()[0].color, Color(0, 1, 0, 128 / 255.0f));
}

}  // namespace
}  // namespace aero::test
