#include "game/plane/plane_data_file.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace aero {
namespace {

using Json = nlohmann::json;

enum class FieldKind { Text, Number, Integer };

struct FieldRule {
    const char* name;
    FieldKind kind;
    bool inReference;  // also a figure of maxPlaneData
};

constexpr FieldRule kFields[] = {
    {"id", FieldKind::Text, false},
    {"planeName", FieldKind::Text, false},
    {"model", FieldKind::Text, false},
    {"maxForwardSpeed", FieldKind::Number, true},
    {"yRotationSpeed", FieldKind::Number, true},
    {"accelaration", FieldKind::Number, true},
    {"decelaration", FieldKind::Number, true},
    {"damageMultiplier", FieldKind::Number, true},
    {"maxHealth", FieldKind::Integer, true},
    {"bulletCooldownTime", FieldKind::Number, true},
    {"missileCooldownTime", FieldKind::Number, true},
    {"numberOfBulletFired", FieldKind::Integer, true},
    {"extraInfo", FieldKind::Text, false},
};

std::string Number(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

/// Reads one record (a plane or the reference), naming it in every error.
class RecordReader {
  public:
    RecordReader(const Json& json, std::string where, bool reference)
        : json_(json), where_(std::move(where)), reference_(reference) {}

    [[noreturn]] void Fail(std::string_view field, const std::string& message) const {
        throw PlaneDataFileError(where_ + ": \"" + std::string(field) + "\" " + message);
    }

    void CheckKeys() const {
        if (!json_.is_object()) {
            throw PlaneDataFileError(where_ + ": must be a JSON object");
        }
        for (const auto& [key, value] : json_.items()) {
            bool known = false;
            for (const FieldRule& rule : kFields) {
                known = known || (key == rule.name && (rule.inReference || !reference_));
            }
            if (!known) {
                Fail(key, reference_ ? "is not a figure of the reference record"
                                     : "is not a field of a plane");
            }
        }
        for (const FieldRule& rule : kFields) {
            if ((rule.inReference || !reference_) && !json_.contains(rule.name)) {
                Fail(rule.name, "is missing");
            }
        }
    }

    std::string Text(const char* field, bool allowEmpty) const {
        const Json& value = json_.at(field);
        if (!value.is_string()) {
            Fail(field, "must be a string");
        }
        std::string text = value.get<std::string>();
        if (!allowEmpty && text.empty()) {
            Fail(field, "must not be empty");
        }
        return text;
    }

    /// A finite number within [lo, ∞), or above lo when `strict`.
    float Figure(const char* field, double lo, bool strict) const {
        const Json& value = json_.at(field);
        if (!value.is_number()) {
            Fail(field, "must be a number");
        }
        const double number = value.get<double>();
        if (!std::isfinite(number) || number < lo || (strict && number == lo)) {
            Fail(field, "must be " + std::string(strict ? "above " : "at least ") + Number(lo) +
                            ", got " + Number(number));
        }
        return static_cast<float>(number);
    }

    std::int32_t Integer(const char* field, std::int32_t lo) const {
        const Json& value = json_.at(field);
        if (!value.is_number_integer()) {
            Fail(field, "must be a whole number, got " + value.dump());
        }
        const auto number = value.get<std::int64_t>();
        if (number < lo || number > INT32_MAX) {
            Fail(field,
                 "must be at least " + std::to_string(lo) + ", got " + std::to_string(number));
        }
        return static_cast<std::int32_t>(number);
    }

    PlaneData Read() const {
        CheckKeys();
        PlaneData data;
        if (!reference_) {
            data.id = Text("id", false);
            data.planeName = Text("planeName", false);
            data.extraInfo = Text("extraInfo", true);
        }
        data.maxForwardSpeed = Figure("maxForwardSpeed", 0, true);
        data.yRotationSpeed = Figure("yRotationSpeed", 0, true);
        data.accelaration = Figure("accelaration", 0, false);
        data.decelaration = Figure("decelaration", 0, false);
        data.damageMultiplier = Figure("damageMultiplier", 0, false);
        data.maxHealth = Integer("maxHealth", 1);
        data.bulletCooldownTime = Figure("bulletCooldownTime", 0, true);
        data.missileCooldownTime = Figure("missileCooldownTime", 0, true);
        data.numberOfBulletFired = Integer("numberOfBulletFired", 1);
        return data;
    }

    /// Every figure at most the reference's; cooldowns compare as rates, since the bars do.
    void CheckWithin(const PlaneData& plane, const PlaneData& max) const {
        const auto atMost = [&](const char* field, double value, double limit) {
            if (value > limit) {
                Fail(field, Number(value) + " is above maxPlaneData's " + Number(limit));
            }
        };
        atMost("maxForwardSpeed", plane.maxForwardSpeed, max.maxForwardSpeed);
        atMost("yRotationSpeed", plane.yRotationSpeed, max.yRotationSpeed);
        atMost("accelaration", plane.accelaration, max.accelaration);
        atMost("decelaration", plane.decelaration, max.decelaration);
        atMost("damageMultiplier", plane.damageMultiplier, max.damageMultiplier);
        atMost("maxHealth", plane.maxHealth, max.maxHealth);
        atMost("numberOfBulletFired", plane.numberOfBulletFired, max.numberOfBulletFired);
        if (plane.fireRate() > max.fireRate()) {
            Fail("bulletCooldownTime",
                 Number(plane.bulletCooldownTime) + " gives " + std::to_string(plane.fireRate()) +
                     " volleys a minute, above maxPlaneData's " + std::to_string(max.fireRate()));
        }
        if (plane.missileRate() > max.missileRate()) {
            Fail("missileCooldownTime", Number(plane.missileCooldownTime) + " gives " +
                                            std::to_string(plane.missileRate()) +
                                            " missiles a minute, above maxPlaneData's " +
                                            std::to_string(max.missileRate()));
        }
    }

  private:
    const Json& json_;
    std::string where_;
    bool reference_;
};

}  // namespace

PlaneDataList PlaneDataFile::Load(const std::filesystem::path& file, const ModelLookup& lookup) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw PlaneDataFileError("cannot open planes file \"" + file.string() + "\"");
    }
    std::ostringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), lookup);
}

PlaneDataList PlaneDataFile::Parse(std::string_view json, std::string_view source,
                                   const ModelLookup& lookup) {
    const std::string file(source);
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::parse_error& error) {
        throw PlaneDataFileError(file + ": not valid JSON: " + error.what());
    }
    if (!root.is_object()) {
        throw PlaneDataFileError(file +
                                 ": must be a JSON object with \"maxPlaneData\" and "
                                 "\"planes\"");
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "maxPlaneData" && key != "planes") {
            throw PlaneDataFileError(file + ": unknown top-level field \"" + key + "\"");
        }
    }
    if (!root.contains("maxPlaneData")) {
        throw PlaneDataFileError(file + ": \"maxPlaneData\" is missing");
    }
    if (!root.contains("planes") || !root["planes"].is_array()) {
        throw PlaneDataFileError(file + ": \"planes\" must be an array");
    }
    if (root["planes"].empty()) {
        throw PlaneDataFileError(file + ": \"planes\" must hold at least one plane");
    }

    PlaneDataList result;
    *result.maxPlaneData = RecordReader(root["maxPlaneData"], file + ": maxPlaneData", true).Read();

    std::set<std::string> ids;
    const Json& planes = root["planes"];
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const Json& entry = planes[i];
        std::string where = file + ": planes[" + std::to_string(i) + "]";
        if (entry.is_object() && entry.contains("id") && entry["id"].is_string()) {
            where += " (\"" + entry["id"].get<std::string>() + "\")";
        }
        const RecordReader reader(entry, where, false);
        auto data = std::make_shared<PlaneData>(reader.Read());
        if (!ids.insert(data->id).second) {
            reader.Fail("id", "repeats an earlier plane's id");
        }
        reader.CheckWithin(*data, *result.maxPlaneData);
        const std::string model = reader.Text("model", false);
        if (lookup) {
            try {
                data->visualModel = lookup(model, *data);
            } catch (const std::exception& error) {
                reader.Fail("model", error.what());
            }
            if (data->visualModel == nullptr) {
                reader.Fail("model", "names no known model: \"" + model + "\"");
            }
        }
        result.list.push_back(std::move(data));
    }
    return result;
}

}  // namespace aero
