#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/plane/plane_data_list.h"

namespace aero {

class ObjectTemplate;

/// A planes file that cannot be read, is not valid JSON, or holds a bad record. The message names
/// the file and, for a record, its index, its id and the offending field.
class PlaneDataFileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

/// Reads the authored plane list (data/planes.json):
///
///     {"maxPlaneData": {"maxForwardSpeed": 300, "yRotationSpeed": 140, "accelaration": 8, …},
///      "planes": [{"id": "kestrel", "planeName": "Kestrel", "model": "plane_kestrel",
///                  "maxForwardSpeed": 220, "yRotationSpeed": 75, "accelaration": 4,
///                  "decelaration": 3, "damageMultiplier": 1, "maxHealth": 100,
///                  "bulletCooldownTime": 0.5, "missileCooldownTime": 20,
///                  "numberOfBulletFired": 2, "extraInfo": "…"}, …]}
///
/// Every field of a plane is required and no other is accepted (a misspelt figure is an error, not
/// a silent zero); ids are unique; maxHealth and numberOfBulletFired are integers. Each figure has
/// a range, checked on the float the game keeps: maxForwardSpeed above 0 and at most 10000,
/// yRotationSpeed above 0 and at most 3600, accelaration and decelaration 0 to 10000,
/// damageMultiplier 0 to 100, maxHealth 1 to 1000000, the cooldowns 0.01 to 3600 s and
/// numberOfBulletFired 1 to 32. maxPlaneData holds the figures only, and no plane may lie outside
/// it: each figure at most the reference's, and for the cooldowns the fire and missile rates at
/// most the reference's rates. The text may nest at most JsonText::kMaxDepth deep and may hold no
/// NUL byte; values quoted in messages are cut short.
class PlaneDataFile {
  public:
    /// The model template of a record's "model" name; null when there is none by that name.
    using ModelLookup =
        std::function<const ObjectTemplate*(const std::string& model, const PlaneData& record)>;

    /// Without a lookup, visualModel stays null.
    static PlaneDataList Load(const std::filesystem::path& file, const ModelLookup& lookup = {});
    /// `source` names the text in messages.
    static PlaneDataList Parse(std::string_view json, std::string_view source,
                               const ModelLookup& lookup = {});
};

}  // namespace aero
