/*
 * Reads ad units from JSON and checks them before handing them out. Load fetches the file's text
 * and gives it to Parse, which takes each field through a Reader. The first fault throws
 * SandboxAdUnitsError with the file name and the place, so a caller gets a complete set or none.
 */
#include "engine/ads/sandbox_ad_units.h"

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>

#include "engine/json/json_text.h"

namespace aero {
namespace {

using Json = nlohmann::json;

class Reader {
  public:
    explicit Reader(std::string fileName) : fileName_(std::move(fileName)) {}

    [[noreturn]] void Fail(const std::string& where, const std::string& why) const {
        throw SandboxAdUnitsError(fileName_ + ": " + where + " " + why);
    }

    // Fail does not return, so the iterator is dereferenced only when the member was found. The
    // result refers into object and must not outlive it.
    const Json& Member(const Json& object, const char* name, const std::string& where) const {
        const auto found = object.find(name);
        if (found == object.end()) {
            Fail(where, std::string("has no \"") + name + "\"");
        }
        return *found;
    }

    // The fallback covers only a missing member: one that is present but empty, null or of another
    // type still throws.
    std::string Text(const Json& object, const char* name, const std::string& where,
                     const char* fallback = nullptr) const {
        if (fallback != nullptr && !object.contains(name)) {
            return fallback;
        }
        const Json& value = Member(object, name, where);
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            Fail(where + "." + name,
                 "must be a text, not empty; it is " + JsonText::Excerpt(value));
        }
        return value.get<std::string>();
    }

    /// Without a fallback the member must be there.
    double Number(const Json& object, const char* name, const std::string& where, double low,
                  double high, std::optional<double> fallback = std::nullopt) const {
        if (fallback && !object.contains(name)) {
            return *fallback;
        }
        const Json& value = Member(object, name, where);
        // The type is tested first because get<double> throws the library's own exception on a
        // text. Both bounds are allowed: a rewardAmount of 0 or 1000000 passes.
        if (!value.is_number() || !std::isfinite(value.get<double>()) ||
            value.get<double>() < low || value.get<double>() > high) {
            Fail(where + "." + name, "must be a number from " + Plain(low) + " to " + Plain(high) +
                                         "; it is " + JsonText::Excerpt(value));
        }
        return value.get<double>();
    }

  private:
    /// 1 rather than 1.0, 1e6 as 1000000.
    static std::string Plain(double value) {
        // The cast needs a value within the range of int64; the bounds Parse gives, from 0 to
        // 1000000, fit.
        return value == std::trunc(value) ? Json(static_cast<std::int64_t>(value)).dump()
                                          : Json(value).dump();
    }

    std::string fileName_;
};

}  // namespace

// Gives nullptr for an unknown id; otherwise the pointer leads into units and is good only while
// that entry exists.
const SandboxAdUnit* SandboxAdUnits::Find(std::string_view adUnitId) const {
    const auto found = units.find(adUnitId);
    return found == units.end() ? nullptr : &found->second;
}

SandboxAdUnits SandboxAdUnits::Load(const std::filesystem::path& file) {
    std::string text;
    // ReadFile returns the reason for a failure, and an empty one means the text was read.
    if (const std::string why = JsonText::ReadFile(file, text); !why.empty()) {
        throw SandboxAdUnitsError(file.string() + " " + why);
    }
    return Parse(text, file.string());
}

SandboxAdUnits SandboxAdUnits::Parse(std::string_view text, const std::string& fileName) {
    Json document;
    try {
        document = JsonText::Parse(text);
    } catch (const JsonTextError& error) {
        // Syntax errors are rethrown as the type used for content errors, so callers catch one
        // type for both.
        throw SandboxAdUnitsError(fileName + ": " + error.what());
    }
    const Reader read(fileName);
    if (!document.is_object()) {
        read.Fail("the document", "must be an object with \"testAdUnitId\" and \"adUnits\"");
    }
    SandboxAdUnits result;
    result.testAdUnitId = read.Text(document, "testAdUnitId", "the document");
    const Json& units = read.Member(document, "adUnits", "the document");
    if (!units.is_object() || units.empty()) {
        read.Fail("adUnits", "must be an object of ad unit id -> unit, with at least one unit");
    }
    for (const auto& [id, entry] : units.items()) {
        const std::string where = "adUnits[\"" + JsonText::Cut(id) + "\"]";
        if (id.empty()) {
            read.Fail("adUnits", "has an empty ad unit id");
        }
        if (!entry.is_object()) {
            read.Fail(where, "must be an object");
        }
        // A fresh unit's initial values serve as the fallbacks below, so loadSeconds, watchSeconds
        // and headline may be left out, while rewardType and rewardAmount must be given.
        SandboxAdUnit unit;
        unit.reward.type = read.Text(entry, "rewardType", where);
        unit.reward.amount = read.Number(entry, "rewardAmount", where, 0.0, 1e6);
        unit.loadSeconds = read.Number(entry, "loadSeconds", where, 0.0, 60.0, unit.loadSeconds);
        unit.watchSeconds =
            read.Number(entry, "watchSeconds", where, 1.0, 300.0, unit.watchSeconds);
        // Text builds its own string before the assignment, so the pointer into the old headline
        // is still valid when it is copied.
        unit.headline = read.Text(entry, "headline", where, unit.headline.c_str());
        result.units.emplace(id, std::move(unit));
    }
    // This check comes last because it needs the finished set of units.
    if (result.Find(result.testAdUnitId) == nullptr) {
        read.Fail("testAdUnitId",
                  "\"" + JsonText::Cut(result.testAdUnitId) + "\" is not one of adUnits");
    }
    return result;
}

}  // namespace aero
