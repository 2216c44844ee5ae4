/*
 * Turns the text of a planes file into a PlaneDataList, or throws at the first thing found wrong.
 * Load reads the file and hands its text to Parse, which checks the top level and then reads the
 * reference record before the planes, since each plane is measured against it. A RecordReader
 * handles one record: it checks the keys against the table of field rules, then reads and
 * range-checks the values. The resulting list is unranked until orderPlaneData is run on it.
 */
#include "game/plane/plane_data_file.h"

#include <cmath>
#include <cstdint>
#include <iomanip>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/json/json_text.h"

namespace aero {
namespace {

using Json = nlohmann::json;

enum class FieldKind { Text, Number, Integer };

// One row of the field table. Text rows give no range, so their lo and hi stay 0 and are not
// consulted.
struct FieldRule {
    const char* name;
    FieldKind kind;
    bool inReference;  // also a figure of maxPlaneData
    // Figures only: the sane range, far beyond any plane worth flying but small enough that the
    // game's arithmetic on them (rates, speeds, a bullet per gun point) stays finite and cheap.
    double lo = 0;
    double hi = 0;
    bool aboveLo = false;  // lo itself is refused
};

// Decides which keys a record may and must hold, and the range of each figure. A row added here is
// required in every plane, and in the reference too when inReference is set. It also needs a line
// in Read, and one in CheckWithin if the reference is to limit it.
constexpr FieldRule kFields[] = {
    {"id", FieldKind::Text, false},
    {"planeName", FieldKind::Text, false},
    {"model", FieldKind::Text, false},
    {"maxForwardSpeed", FieldKind::Number, true, 0, 10000, true},
    {"yRotationSpeed", FieldKind::Number, true, 0, 3600, true},
    {"accelaration", FieldKind::Number, true, 0, 10000},
    {"decelaration", FieldKind::Number, true, 0, 10000},
    {"damageMultiplier", FieldKind::Number, true, 0, 100},
    {"maxHealth", FieldKind::Integer, true, 1, 1000000},
    // 60 ÷ the cooldown is a whole number of shots a minute: at most 6000.
    {"bulletCooldownTime", FieldKind::Number, true, 0.01, 3600},
    {"missileCooldownTime", FieldKind::Number, true, 0.01, 3600},
    // Each bullet of a volley is its own object with its own gun point.
    {"numberOfBulletFired", FieldKind::Integer, true, 1, 32},
    {"extraInfo", FieldKind::Text, false},
};

// A miss means a misspelt name in this code, not bad input, hence logic_error instead of
// PlaneDataFileError.
const FieldRule& RuleOf(std::string_view field) {
    for (const FieldRule& rule : kFields) {
        if (field == rule.name) {
            return rule;
        }
    }
    throw std::logic_error("no plane field \"" + std::string(field) + "\"");
}

// As many digits as a float holds, so that a stored 0.3f reads 0.3 and a limit of 1000000 reads
// in full.
std::string Number(double value) {
    std::ostringstream text;
    text << std::setprecision(7) << value;
    return text.str();
}

/// Reads one record (a plane or the reference), naming it in every error.
class RecordReader {
  public:
    // Keeps a reference to the JSON, so the parsed document must outlive the reader.
    RecordReader(const Json& json, std::string where, bool reference)
        : json_(json), where_(std::move(where)), reference_(reference) {}

    // With `where` naming the file and planes[0] ("kestrel"), a message ends: planes[0]
    // ("kestrel"): "maxHealth" is missing. The field is cut short because CheckKeys passes keys
    // taken straight from the file.
    [[noreturn]] void Fail(std::string_view field, const std::string& message) const {
        throw PlaneDataFileError(where_ + ": \"" + JsonText::Cut(field) + "\" " + message);
    }

    // Must run before any value is read: json_.at on a missing key throws the JSON library's own
    // exception, which callers waiting for PlaneDataFileError would not catch. Unknown keys are
    // reported before missing ones, so a misspelt figure is named as it was written.
    void CheckKeys() const {
        if (!json_.is_object()) {
            throw PlaneDataFileError(where_ + ": must be a JSON object");
        }
        for (const auto& [key, value] : json_.items()) {
            bool known = false;
            for (const FieldRule& rule : kFields) {
                // In the reference record only the figures count as known, so an id or a model
                // there is refused.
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
            Fail(field, "must be a string, got " + JsonText::Excerpt(value));
        }
        std::string text = value.get<std::string>();
        // An optional text such as extraInfo may be blank, but CheckKeys still demands its key.
        if (!allowEmpty && text.empty()) {
            Fail(field, "must not be empty");
        }
        return text;
    }

    /// A number within the field's range, checked as the float the game keeps: a double that
    /// rounds to infinity or to 0 as a float is out of range.
    float Figure(const char* field) const {
        const FieldRule& rule = RuleOf(field);
        const Json& value = json_.at(field);
        if (!value.is_number()) {
            Fail(field, "must be a number, got " + JsonText::Excerpt(value));
        }
        const double number = value.get<double>();
        const float stored = static_cast<float>(number);
        // The limits are rounded to float as well, so that a limit equals itself. As a float, 0.01
        // lies slightly below the double 0.01, and a cooldown of exactly 0.01 would otherwise be
        // refused.
        const auto lo = static_cast<float>(rule.lo);
        const auto hi = static_cast<float>(rule.hi);
        // The negated range test also refuses a NaN, for which both comparisons are false. With
        // aboveLo, a speed of 1e-50 is stored as 0, equals lo and fails.
        if (!(stored >= lo && stored <= hi) || (rule.aboveLo && stored == lo)) {
            Fail(field, "must be " + std::string(rule.aboveLo ? "above " : "from ") +
                            Number(rule.lo) + (rule.aboveLo ? " and at most " : " to ") +
                            Number(rule.hi) + ", got " + Number(number));
        }
        return stored;
    }

    std::int32_t Integer(const char* field) const {
        const FieldRule& rule = RuleOf(field);
        const Json& value = json_.at(field);
        // What counts is how the number is written: 100 passes, while 100.0 is parsed as floating
        // point and refused.
        if (!value.is_number_integer()) {
            Fail(field, "must be a whole number, got " + JsonText::Excerpt(value));
        }
        // Compared in the parsed type: an unsigned value above INT64_MAX would wrap as a signed
        // one.
        const bool inRange =
            value.is_number_unsigned()
                ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(rule.hi) &&
                      value.get<std::uint64_t>() >= static_cast<std::uint64_t>(rule.lo)
                : value.get<std::int64_t>() >= static_cast<std::int64_t>(rule.lo) &&
                      value.get<std::int64_t>() <= static_cast<std::int64_t>(rule.hi);
        if (!inRange) {
            Fail(field, "must be from " + Number(rule.lo) + " to " + Number(rule.hi) + ", got " +
                            JsonText::Excerpt(value));
        }
        // Integer fields have ranges within 1 to 1000000, so after the check neither conversion
        // can change the value.
        return static_cast<std::int32_t>(value.get<std::int64_t>());
    }

    // For the reference, the texts stay empty and only the figures are filled in. visualModel is
    // left null here; Parse sets it from "model" when it has a lookup.
    PlaneData Read() const {
        CheckKeys();
        PlaneData data;
        if (!reference_) {
            data.id = Text("id", false);
            data.planeName = Text("planeName", false);
            data.extraInfo = Text("extraInfo", true);
        }
        data.maxForwardSpeed = Figure("maxForwardSpeed");
        data.yRotationSpeed = Figure("yRotationSpeed");
        data.accelaration = Figure("accelaration");
        data.decelaration = Figure("decelaration");
        data.damageMultiplier = Figure("damageMultiplier");
        data.maxHealth = Integer("maxHealth");
        data.bulletCooldownTime = Figure("bulletCooldownTime");
        data.missileCooldownTime = Figure("missileCooldownTime");
        data.numberOfBulletFired = Integer("numberOfBulletFired");
        return data;
    }

    /// Every figure at most the reference's; cooldowns compare as rates, since the bars do.
    void CheckWithin(const PlaneData& plane, const PlaneData& max) const {
        // A value equal to the limit passes, so the reference can be set exactly at the best
        // plane's figures. Both float and 32-bit integer figures convert to double without loss.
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
        // Rates are rounded to whole numbers, so a cooldown slightly shorter than the reference's
        // can still pass: 0.499 s gives 120.24, rounded to 120, the same as 0.5 s. Figure has
        // already kept the cooldowns at 0.01 or more, so the division is never by zero.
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
    std::string text;
    // An empty result means the text was read; otherwise it is the phrase that completes the
    // message below.
    if (const std::string problem = JsonText::ReadFile(file, text); !problem.empty()) {
        throw PlaneDataFileError("cannot open planes file \"" + file.string() + "\": it " +
                                 problem);
    }
    return Parse(text, file.string(), lookup);
}

PlaneDataList PlaneDataFile::Parse(std::string_view json, std::string_view source,
                                   const ModelLookup& lookup) {
    const std::string file(source);
    Json root;
    try {
        // Syntax errors are rethrown with the file's name, so callers have a single error type to
        // catch.
        root = JsonText::Parse(json);
    } catch (const JsonTextError& error) {
        throw PlaneDataFileError(file + ": " + error.what());
    }
    if (!root.is_object()) {
        throw PlaneDataFileError(file +
                                 ": must be a JSON object with \"maxPlaneData\" and "
                                 "\"planes\"");
    }
    for (const auto& [key, value] : root.items()) {
        if (key != "maxPlaneData" && key != "planes") {
            throw PlaneDataFileError(file + ": unknown top-level field \"" + JsonText::Cut(key) +
                                     "\"");
        }
    }
    if (!root.contains("maxPlaneData")) {
        throw PlaneDataFileError(file + ": \"maxPlaneData\" is missing");
    }
    // contains has to come first: on a non-const JSON object, operator[] inserts a null under a
    // missing key.
    if (!root.contains("planes") || !root["planes"].is_array()) {
        throw PlaneDataFileError(file + ": \"planes\" must be an array");
    }
    if (root["planes"].empty()) {
        throw PlaneDataFileError(file + ": \"planes\" must hold at least one plane");
    }

    // Fills the record that a new PlaneDataList already owns. It must be complete before the loop,
    // where CheckWithin compares each plane with it.
    PlaneDataList result;
    *result.maxPlaneData = RecordReader(root["maxPlaneData"], file + ": maxPlaneData", true).Read();

    std::set<std::string> ids;
    const Json& planes = root["planes"];
    for (std::size_t i = 0; i < planes.size(); ++i) {
        const Json& entry = planes[i];
        std::string where = file + ": planes[" + std::to_string(i) + "]";
        // This runs before the record is checked, so the types are tested here. An entry that is
        // no object, or has no string id, is named by its index alone.
        if (entry.is_object() && entry.contains("id") && entry["id"].is_string()) {
            where += " (\"" + JsonText::Cut(entry["id"].get<std::string>()) + "\")";
        }
        const RecordReader reader(entry, where, false);
        // Each record gets its own allocation, so its address stays the same when the list grows
        // or is moved; the flown plane may point at it.
        auto data = std::make_shared<PlaneData>(reader.Read());
        // insert reports false for an id already in the set, so the error falls on the later of
        // two planes sharing an id.
        if (!ids.insert(data->id).second) {
            reader.Fail("id", "repeats an earlier plane's id");
        }
        reader.CheckWithin(*data, *result.maxPlaneData);
        // Read has already confirmed that the key exists. The name must be a non-empty string even
        // when there is no lookup to resolve it.
        const std::string model = reader.Text("model", false);
        if (lookup) {
            try {
                // The lookup sees the record with its texts and figures read but visualModel still
                // null. Whatever standard exception it throws becomes an error naming this plane's
                // "model".
                data->visualModel = lookup(model, *data);
            } catch (const std::exception& error) {
                reader.Fail("model", error.what());
            }
            if (data->visualModel == nullptr) {
                reader.Fail("model", "names no known model: \"" + JsonText::Cut(model) + "\"");
            }
        }
        result.list.push_back(std::move(data));
    }
    return result;
}

}  // namespace aero
