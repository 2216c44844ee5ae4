#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/planet/color_settings.h"
#include "game/planet/shape_settings.h"

namespace aero::PlanetGeneration {

/// A planet settings file that cannot be read, is not JSON (the message gives the line and
/// column), or holds a bad value (the message names the field's path,
/// "noiseLayers[1].noiseSettings.filterType"). Every message starts with the file's name.
class PlanetSettingsFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// The shader name the planet material asks for.
inline constexpr const char* kPlanetShader = "Planet";

/// Reads the authored planet settings (data/planet/). Every field may be left out and takes its
/// default; a field the record does not have is an error, so a misspelling never reads as a
/// default. Numbers are checked against the ranges the authoring tool allows.
///
/// Shape: {"planetRadius": 10, "noiseLayers": [{"enabled": true, "useFirstLayerAsMask": false,
///          "noiseSettings": {"filterType": "Simple" | "Ridgid",
///                            "simpleNoiseSettings": {"strength": 0.1, "numOfLayers": 4,
///                              "baseRoughness": 1, "roughness": 2, "persistence": 0.5,
///                              "center": [0, 0, 0], "minValue": 0.9},
///                            "ridgidNoiseSettings": {…, "weightMultiplier": 0.8}}}, …]}
/// Colour: {"biomeColorSettings": {"noise": {…noiseSettings…}, "noiseOffset": 0,
///           "noiseStrength": 0.3, "blendAmount": 0.2,
///           "biomes": [{"gradient": [{"color": "#1a4f8a", "time": 0}, …],
///                       "tint": "#ffffff", "startHeight": 0, "tintPercent": 0.1}, …]}}
/// Colours are "#rrggbb" or "#rrggbbaa". Biomes (at least one) come in increasing startHeight.
/// The colour settings get a fresh material of shader kPlanetShader.
class PlanetSettingsFile {
  public:
    static ShapeSettings LoadShape(const std::filesystem::path& path);
    static std::shared_ptr<ColorSettings> LoadColor(const std::filesystem::path& path);
    /// The same from text; `name` stands for the file in messages.
    static ShapeSettings ParseShape(const std::string& text, const std::string& name);
    static std::shared_ptr<ColorSettings> ParseColor(const std::string& text,
                                                     const std::string& name);
};

}  // namespace aero::PlanetGeneration
