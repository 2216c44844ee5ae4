#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

class Mesh;

/// Every procedural model the game draws, by the name of the node it is attached to. Built all at
/// once on first use (safe to trigger from a loading thread) and kept for the program's life.
///
/// Names:
/// - each plane model of the planes file ("plane_kestrel", "plane_swift_wren",
///   "plane_iron_bulwark", "plane_hornet", "plane_trident", "plane_storm_petrel"), and the
///   enemies' "enemy_fighter" and "enemy_boss": the body, in the model node's frame;
/// - the same names + kPropellerSuffix ("plane_kestrel/Propeller"): the propeller, in the
///   "Propeller" child's frame, spinning about its local x;
/// - pickups "Coin", "Heart", "Gem"; projectiles "PlayerBullet", "EnemyBullet", "PlayerMissile",
///   "EnemyMissile";
/// - "ground_launcher_base", "ground_launcher_turret";
/// - "world_ocean" (radius WorldScenery::kRadius), "field_sea" (the island field's water, a
///   disc of radius 350 facing up), "island_round", "island_long",
///   "island_twin", "island_rocky", "cloud_puff", "cloud_bank", "danger_cloud";
/// - the sea scenery's patches "scenery_patch_000" … (WorldScenery::PatchName), each relative to
///   its patch object at WorldScenery::PatchCenter;
/// - effects "LockOnReticle" and "RadarPulseRing" (radius 1, to be scaled).
class ModelLibrary {
  public:
    static constexpr std::string_view kPropellerSuffix = "/Propeller";

    /// Null for an unknown name.
    static const Mesh* Find(std::string_view modelName);
    /// The same mesh, for a MeshFilter; shared, so never modify it. Null for an unknown name.
    static std::shared_ptr<Mesh> Shared(std::string_view modelName);
    /// Every name Find answers, sorted.
    static const std::vector<std::string>& ModelNames();
};

}  // namespace aero
