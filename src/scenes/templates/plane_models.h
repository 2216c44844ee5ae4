#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "assets/seascape/world_scenery.h"
#include "engine/math/vector3.h"

namespace aero {

class GameEvents;
class ObjectTemplate;
class PlaneController;
class PlaneDataList;

/// The plane models, one template per model name of the planes file, kept for the program's life.
/// A model is a root named after the model with children "Body", "Propeller" and, unless it has a
/// single gun (which fires from the plane itself), the gun points "Pivot1" … "PivotN". Nose along
/// +z, up +y; about 3 units long and 3.6 across the wings. The renderer attaches meshes by the
/// root's name.
class PlaneModels {
  public:
    /// The flight sphere of the game scene: gentle curvature under the follow camera's view of
    /// about 44 units, a lap of roughly 85 s at top speed.
    static constexpr float kWorldRadius = WorldScenery::kRadius;
    static constexpr float kFlyHeight = 20.f;
    /// The player's lowest speed, flying straight: about two fifths of the top speed, so the sea
    /// visibly streams past and the enemies (24 units a second) close in within seconds.
    static constexpr float kMinForwardSpeed = 12.f;

    /// The template of `model` with `gunCount` gun points, made on first use; std::invalid_argument
    /// if the name was first made with another gun count.
    static const ObjectTemplate& Get(const std::string& model, int gunCount);
    /// Null when no model of that name has been made.
    static const ObjectTemplate* Find(std::string_view model);
    /// Local position of gun point `index` (0-based) of `gunCount`: pairs on the wings from the
    /// root outwards, left first; an odd one on the nose.
    static Vector3 GunPoint(int index, int gunCount);

    /// Loads a planes file (PlaneDataFile) and gives every record its model; PlaneDataFileError on
    /// a bad file.
    static PlaneDataList LoadPlanes(const std::filesystem::path& planesJson);
};

/// The player's plane, configured for the game scene: the flight sphere above, `events`, the
/// first plane of `planes` as the plane flown at start-up, a collider on the player's layer, the
/// player's bullet and missile, the enemy layer as missile search mask, its effects (radar pulse,
/// lock-on marker, hit sparks, heal glow, fire, explosion) and the bank's weapon sounds on an "Sfx"
/// source. Create it after the GameManager, so that
/// it finds the manager's Instance when it becomes active. std::invalid_argument for an empty list.
PlaneController* BuildPlayerPlane(GameEvents& events, const PlaneDataList& planes);

}  // namespace aero
