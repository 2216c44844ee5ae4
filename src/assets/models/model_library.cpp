/*
 * Builds every model of the game in code and hands the meshes out by name. The first call to any
 * of the lookups builds the whole set through Get, and later calls read the same unchanging
 * library. Each mesh is held there by a shared pointer, so callers share one copy. Bodies and
 * propellers are separate entries, linked only by the propeller suffix on the name.
 */
#include "assets/models/model_library.h"

#include <functional>
#include <map>
#include <mutex>

#include "assets/models/enemy_meshes.h"
#include "assets/models/model_names.h"
#include "assets/models/model_palette.h"
#include "assets/models/pickup_meshes.h"
#include "assets/models/plane_meshes.h"
#include "assets/models/projectile_meshes.h"
#include "assets/models/scenery_meshes.h"
#include "assets/models/world_meshes.h"
#include "assets/seascape/world_scenery.h"
#include "engine/render/mesh.h"

namespace aero {
namespace {

using detail::ModelPalette;

// Well inside the world sphere (its rim stays under the ocean's surface seen from outside).
constexpr float kFieldSeaRadius = 350.f;

// std::less<> lets the map be searched with a string_view without making a string for each lookup.
// `names` repeats the map's keys as a list that can be returned by reference.
struct Library {
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> meshes;
    std::vector<std::string> names;
};

// emplace keeps the first entry, so a second model under a name already taken is built and then
// dropped without an error.
void Add(Library& library, std::string name, const MeshBuilder& builder) {
    library.meshes.emplace(name, builder.Build(name));
}

std::string WithPropeller(std::string_view model) {
    return std::string(model) + std::string(ModelLibrary::kPropellerSuffix);
}

// A new model needs an Add call before the final loop, or it will be missing from the list of
// names.
Library BuildLibrary() {
    Library library;
    for (std::string_view model : PlaneMeshes::ModelNames()) {
        Add(library, std::string(model), PlaneMeshes::Body(model));
        Add(library, WithPropeller(model), PlaneMeshes::Propeller(model));
    }
    Add(library, ModelNames::kFighterModel, EnemyMeshes::FighterBody());
    Add(library, WithPropeller(ModelNames::kFighterModel), EnemyMeshes::FighterPropeller());
    Add(library, ModelNames::kBossModel, EnemyMeshes::BossBody());
    Add(library, WithPropeller(ModelNames::kBossModel), EnemyMeshes::BossPropeller());

    Add(library, ModelNames::kCoinModel, PickupMeshes::Coin());
    Add(library, ModelNames::kHeartModel, PickupMeshes::Heart());
    Add(library, "Gem", PickupMeshes::Gem());

    // Both sides share the bullet and missile shapes and differ only in the two colours passed in.
    Add(library, ModelNames::kPlayerBulletModel,
        ProjectileMeshes::Bullet({1.f, 0.97f, 0.7f}, {1.f, 0.75f, 0.15f}));
    Add(library, ModelNames::kEnemyBulletModel,
        ProjectileMeshes::Bullet({1.f, 0.6f, 0.8f}, {0.9f, 0.1f, 0.4f}));
    Add(library, ModelNames::kPlayerMissileModel,
        ProjectileMeshes::Missile(ModelPalette::kWhite, {0.15f, 0.45f, 1.f}));
    Add(library, ModelNames::kEnemyMissileModel,
        ProjectileMeshes::Missile(ModelPalette::kCharcoal, ModelPalette::kEnemyGlow));

    Add(library, ModelNames::kLauncherBaseModel, WorldMeshes::LauncherBase());
    Add(library, ModelNames::kLauncherTurretModel, WorldMeshes::LauncherTurret());

    Add(library, "world_ocean", WorldMeshes::Ocean(WorldScenery::kRadius));
    Add(library, "field_sea", WorldMeshes::FieldSea(kFieldSeaRadius));
    Add(library, "island_round", WorldMeshes::Island(WorldMeshes::IslandShape::Round));
    Add(library, "island_long", WorldMeshes::Island(WorldMeshes::IslandShape::Long));
    Add(library, "island_twin", WorldMeshes::Island(WorldMeshes::IslandShape::Twin));
    Add(library, "island_rocky", WorldMeshes::Island(WorldMeshes::IslandShape::Rocky));
    Add(library, "cloud_puff", WorldMeshes::Cloud(0));
    Add(library, "cloud_bank", WorldMeshes::Cloud(1));
    Add(library, "danger_cloud", WorldMeshes::DangerCloud());
    Add(library, "LockOnReticle", WorldMeshes::LockOnReticle());
    Add(library, "RadarPulseRing", WorldMeshes::RadarPulseRing());
    // The index picks both the name and the shape, so the two stay paired as long as PatchName and
    // Patch use the same numbering.
    for (int i = 0; i < WorldScenery::kPatchCount; ++i) {
        Add(library, WorldScenery::PatchName(i), SceneryMeshes::Patch(i));
    }

    // The map is complete by now, so the names come out sorted and without repeats.
    for (const auto& [name, mesh] : library.meshes) {
        library.names.push_back(name);
    }
    return library;
}

// call_once makes threads that arrive during the first build wait for it to finish. If building
// throws, the flag stays unset, the library stays empty and the next call tries again.
const Library& Get() {
    static std::once_flag once;
    static Library library;
    std::call_once(once, [] { library = BuildLibrary(); });
    return library;
}

}  // namespace

// The temporary shared pointer ends here, but the library keeps its own, so the raw pointer stays
// valid until the library is destroyed at program exit.
const Mesh* ModelLibrary::Find(std::string_view modelName) {
    return Shared(modelName).get();
}

// The name must match exactly, including case; an unknown one gives null.
std::shared_ptr<Mesh> ModelLibrary::Shared(std::string_view modelName) {
    const Library& library = Get();
    auto found = library.meshes.find(modelName);
    return found == library.meshes.end() ? nullptr : found->second;
}

const std::vector<std::string>& ModelLibrary::ModelNames() {
    return Get().names;
}

}  // namespace aero
