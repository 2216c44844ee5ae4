/*
 * Turns the JSON text of shape and colour settings into settings structs, and refuses malformed
 * input with an error that names the file and the field. The Load functions read a file and pass
 * its text to the Parse functions, which walk the document through Field objects, checking an
 * object's keys and then copying the values present over the struct's defaults. The first problem
 * throws PlanetSettingsFileError, so no half-filled settings are returned.
 */
#include "game/planet/planet_settings_file.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/json/json_text.h"

namespace aero::PlanetGeneration {
namespace {

using Json = nlohmann::json;

/// One JSON object being read, with its path for messages.
class Field {
  public:
    // Only the path is owned. The JSON value and the file name are held by reference and must
    // outlive this Field and its children.
    Field(const Json& json, std::string path, const std::string& file)
        : json_(json), path_(std::move(path)), file_(file) {}

    // Builds messages such as "shape.json: noiseLayers[1].enabled must be true or false"; the root
    // has an empty path and is called "the file".
    [[noreturn]] void Fail(const std::string& message) const {
        throw PlanetSettingsFileError(file_ + ": " + (path_.empty() ? "the file" : path_) + " " +
                                      message);
    }

    /// Refuses keys outside `known`.
    void ExpectObject(std::initializer_list<std::string_view> known) const {
        if (!json_.is_object()) {
            Fail("must be a JSON object");
        }
        // A misspelt key is reported under its full path rather than silently leaving the default
        // in place.
        for (const auto& [key, value] : json_.items()) {
            bool found = false;
            for (std::string_view name : known) {
                found = found || key == name;
            }
            if (!found) {
                Child(key).Fail("is not a known field");
            }
        }
    }

    bool Has(const char* key) const { return json_.contains(key); }
    Field Child(const std::string& key) const {
        // A static null value stands in for a missing key, so the returned Field's reference stays
        // valid and the caller can still fail with the right path.
        static const Json kNull;
        const auto it = json_.find(key);
        return {it == json_.end() ? kNull : *it, Join(key), file_};
    }
    Field Item(std::size_t index) const {
        return {json_.at(index), path_ + "[" + std::to_string(index) + "]", file_};
    }
    const Json& Value() const { return json_; }
    std::size_t ArraySize() const {
        // Objects have a size too, so the type is checked before the count, which callers use as
        // the bound for Item.
        if (!json_.is_array()) {
            Fail("must be an array");
        }
        return json_.size();
    }

    // An absent key leaves out untouched, which is how the struct's default survives; the other
    // Read overloads do the same. A present value of the wrong type throws instead of being
    // converted.
    void Read(const char* key, float& out, float lo, float hi) const {
        if (!Has(key)) {
            return;
        }
        const Field f = Child(key);
        if (!f.json_.is_number()) {
            f.Fail("must be a number");
        }
        const double v = f.json_.get<double>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream range;
            range << "must lie between " << lo << " and " << hi << ", got " << v;
            f.Fail(range.str());
        }
        out = static_cast<float>(v);
    }
    void Read(const char* key, int& out, int lo, int hi) const {
        if (!Has(key)) {
            return;
        }
        const Field f = Child(key);
        // The value is compared as long long so that a large number cannot wrap into range:
        // 4294967297 would become 1 as a 32-bit int, but here it is above a hi of 8 and refused. A
        // value written 3.0 counts as a float and is refused too.
        if (!f.json_.is_number_integer() || f.json_.get<long long>() < lo ||
            f.json_.get<long long>() > hi) {
            f.Fail("must be a whole number from " + std::to_string(lo) + " to " +
                   std::to_string(hi));
        }
        out = f.json_.get<int>();
    }
    void Read(const char* key, bool& out) const {
        if (!Has(key)) {
            return;
        }
        const Field f = Child(key);
        if (!f.json_.is_boolean()) {
            f.Fail("must be true or false");
        }
        out = f.json_.get<bool>();
    }
    void Read(const char* key, Vector3& out) const {
        if (!Has(key)) {
            return;
        }
        const Field f = Child(key);
        if (!f.json_.is_array() || f.json_.size() != 3 || !f.json_[0].is_number() ||
            !f.json_[1].is_number() || !f.json_[2].is_number()) {
            f.Fail("must be an array of three numbers");
        }
        out = {f.json_[0].get<float>(), f.json_[1].get<float>(), f.json_[2].get<float>()};
    }
    void Read(const char* key, Color& out) const {
        if (!Has(key)) {
            return;
        }
        Child(key).ReadColor(out);
    }
    // Turns each pair of hex digits into a channel from 0 to 1. For "#ff8000" the loop visits i =
    // 1, 3, 5 and fills channels 0, 1, 2 with 255/255 = 1, 128/255 ≈ 0.502 and 0; alpha keeps its
    // starting 1, as there is no fourth pair.
    void ReadColor(Color& out) const {
        const auto hex = [](char c) {
            if (c >= '0' && c <= '9') {
                return c - '0';
            }
            if (c >= 'a' && c <= 'f') {
                return c - 'a' + 10;
            }
            if (c >= 'A' && c <= 'F') {
                return c - 'A' + 10;
            }
            return -1;
        };
        const std::string text = json_.is_string() ? json_.get<std::string>() : std::string();
        // Both accepted lengths are odd, so the digits after the # come in whole pairs and text[i
        // + 1] stays inside the string.
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        float channels[4] = {1, 1, 1, 1};
        for (std::size_t i = 1; ok && i < text.size(); i += 2) {
            const int high = hex(text[i]);
            const int low = hex(text[i + 1]);
            ok = high >= 0 && low >= 0;
            channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
        }
        if (!ok) {
            Fail("must be a colour \"#rrggbb\" or \"#rrggbbaa\"");
        }
        out = {channels[0], channels[1], channels[2], channels[3]};
    }

  private:
    std::string Join(const std::string& key) const {
        return path_.empty() ? key : path_ + "." + key;
    }

    const Json& json_;
    std::string path_;
    const std::string& file_;
};

// Fills the fields both noise kinds share; the ridgid settings derive from the simple ones, so
// they can be passed as s. The flag only lets weightMultiplier through the key check; the caller
// must read it, since s does not expose it.
void ReadSimple(const Field& f, NoiseSettings::SimpleNoiseSettings& s, bool ridged) {
    if (ridged) {
        f.ExpectObject({"strength", "numOfLayers", "baseRoughness", "roughness", "persistence",
                        "center", "minValue", "weightMultiplier"});
    } else {
        f.ExpectObject({"strength", "numOfLayers", "baseRoughness", "roughness", "persistence",
                        "center", "minValue"});
    }
    constexpr float kBig = 1e6f;
    f.Read("strength", s.strength, -kBig, kBig);
    f.Read("numOfLayers", s.numOfLayers, 1, 8);
    f.Read("baseRoughness", s.baseRoughness, -kBig, kBig);
    f.Read("roughness", s.roughness, -kBig, kBig);
    f.Read("persistence", s.persistence, -kBig, kBig);
    f.Read("center", s.center);
    f.Read("minValue", s.minValue, -kBig, kBig);
}

// Reads and checks both settings blocks when present, even the one filterType does not pick.
// Without filterType the default, Simple, stays.
NoiseSettings ReadNoise(const Field& f) {
    f.ExpectObject({"filterType", "simpleNoiseSettings", "ridgidNoiseSettings"});
    NoiseSettings settings;
    if (f.Has("filterType")) {
        const Field type = f.Child("filterType");
        const std::string name =
            type.Value().is_string() ? type.Value().get<std::string>() : std::string();
        if (name == "Simple") {
            settings.filterType = NoiseSettings::FilterType::Simple;
        } else if (name == "Ridgid") {
            settings.filterType = NoiseSettings::FilterType::Ridgid;
        } else {
            type.Fail("must be \"Simple\" or \"Ridgid\"");
        }
    }
    if (f.Has("simpleNoiseSettings")) {
        ReadSimple(f.Child("simpleNoiseSettings"), settings.simpleNoiseSettings, false);
    }
    if (f.Has("ridgidNoiseSettings")) {
        const Field ridged = f.Child("ridgidNoiseSettings");
        ReadSimple(ridged, settings.ridgidNoiseSettings, true);
        ridged.Read("weightMultiplier", settings.ridgidNoiseSettings.weightMultiplier, -1e6f, 1e6f);
    }
    return settings;
}

// Each key must have a colour, but its time may be left out and then keeps ColorKey's default.
// Keys are passed on in file order.
Gradient ReadGradient(const Field& f) {
    std::vector<Gradient::ColorKey> keys;
    for (std::size_t i = 0; i < f.ArraySize(); ++i) {
        const Field key = f.Item(i);
        key.ExpectObject({"color", "time"});
        if (!key.Has("color")) {
            key.Child("color").Fail("is missing");
        }
        Gradient::ColorKey colorKey;
        key.Read("color", colorKey.color);
        key.Read("time", colorKey.time, 0, 1);
        keys.push_back(colorKey);
    }
    if (keys.empty()) {
        f.Fail("needs at least one colour key");
    }
    return Gradient(std::move(keys), {});
}

// Rethrows parse errors as the loader's own exception type with the file name in front, so syntax
// errors and bad fields reach the caller alike.
Json ParseJson(const std::string& text, const std::string& name) {
    try {
        return JsonText::Parse(text);
    } catch (const JsonTextError& error) {
        throw PlanetSettingsFileError(name + ": " + error.what());
    }
}

std::string ReadFile(const std::filesystem::path& path) {
    std::string text;
    if (const std::string why = JsonText::ReadFile(path, text); !why.empty()) {
        throw PlanetSettingsFileError(path.string() + ": " + why);
    }
    return text;
}

}  // namespace

// An absent or empty noiseLayers array gives settings with no layers, and a layer that omits
// noiseSettings keeps the defaults. Layers stay in file order.
ShapeSettings PlanetSettingsFile::ParseShape(const std::string& text, const std::string& name) {
    const Json json = ParseJson(text, name);
    const Field root(json, "", name);
    root.ExpectObject({"planetRadius", "noiseLayers"});
    ShapeSettings settings;
    root.Read("planetRadius", settings.planetRadius, 1e-3f, 1e6f);
    if (root.Has("noiseLayers")) {
        const Field layers = root.Child("noiseLayers");
        for (std::size_t i = 0; i < layers.ArraySize(); ++i) {
            const Field f = layers.Item(i);
            f.ExpectObject({"enabled", "useFirstLayerAsMask", "noiseSettings"});
            ShapeSettings::NoiseLayer layer;
            f.Read("enabled", layer.enabled);
            f.Read("useFirstLayerAsMask", layer.useFirstLayerAsMask);
            if (f.Has("noiseSettings")) {
                layer.noiseSettings = ReadNoise(f.Child("noiseSettings"));
            }
            settings.noiseLayers.push_back(layer);
        }
    }
    return settings;
}

std::shared_ptr<ColorSettings> PlanetSettingsFile::ParseColor(const std::string& text,
                                                              const std::string& name) {
    const Json json = ParseJson(text, name);
    const Field root(json, "", name);
    root.ExpectObject({"biomeColorSettings"});
    auto settings = std::make_shared<ColorSettings>();
    settings->planetMaterial = std::make_shared<Material>(kPlanetShader, "planet");
    // Made before the presence check so that the error can name the missing field.
    const Field f = root.Child("biomeColorSettings");
    if (!root.Has("biomeColorSettings")) {
        f.Fail("is missing");
    }
    f.ExpectObject({"biomes", "noise", "noiseOffset", "noiseStrength", "blendAmount"});
    auto& biome = settings->biomeColorSettings;
    if (f.Has("noise")) {
        biome.noise = ReadNoise(f.Child("noise"));
    }
    f.Read("noiseOffset", biome.noiseOffset, -1e6f, 1e6f);
    f.Read("noiseStrength", biome.noiseStrength, -1e6f, 1e6f);
    f.Read("blendAmount", biome.blendAmount, 0, 1);
    const Field biomes = f.Child("biomes");
    // Has is tested first, so a missing list gets the same message as an empty one; ArraySize
    // alone would complain that it is not an array.
    if (!f.Has("biomes") || biomes.ArraySize() == 0) {
        biomes.Fail("needs at least one biome");
    }
    for (std::size_t i = 0; i < biomes.ArraySize(); ++i) {
        const Field b = biomes.Item(i);
        b.ExpectObject({"gradient", "tint", "startHeight", "tintPercent"});
        ColorSettings::BiomeColorSettings::Biome entry;
        if (b.Has("gradient")) {
            entry.gradient = ReadGradient(b.Child("gradient"));
        }
        b.Read("tint", entry.tint);
        b.Read("startHeight", entry.startHeight, 0, 1);
        b.Read("tintPercent", entry.tintPercent, 0, 1);
        // Start heights must not decrease, though equal ones pass: 0, 0.4, 0.4 is accepted, while
        // 0, 0.4, 0.3 fails at biomeColorSettings.biomes[2].startHeight. An omitted startHeight is
        // checked with its default.
        if (!biome.biomes.empty() && entry.startHeight < biome.biomes.back().startHeight) {
            b.Child("startHeight").Fail("must not be below the biome before it");
        }
        biome.biomes.push_back(std::move(entry));
    }
    return settings;
}

// The path doubles as the name that error messages start with.
ShapeSettings PlanetSettingsFile::LoadShape(const std::filesystem::path& path) {
    return ParseShape(ReadFile(path), path.string());
}

std::shared_ptr<ColorSettings> PlanetSettingsFile::LoadColor(const std::filesystem::path& path) {
    return ParseColor(ReadFile(path), path.string());
}

}  // namespace aero::PlanetGeneration
