#include "scenes/templates/plane_models.h"

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>

#include "assets/models/plane_meshes.h"
#include "assets/soundbank/sound_bank.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/combat/alive.h"
#include "game/combat/despawn_particle.h"
#include "game/combat/reticle_spin.h"
#include "game/combat/self_despawn.h"
#include "game/flow/game_events.h"
#include "game/plane/plane_animations.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data_file.h"
#include "game/plane/plane_data_list.h"
#include "game/plane/propeller_spin.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/effect_templates.h"
#include "scenes/templates/projectile_templates.h"

namespace aero {
namespace {

constexpr Vector3 kPropeller{0.f, 0.f, 1.6f};
constexpr float kPropellerDegreesPerSecond = 1440.f;
constexpr Vector3 kNoseGun{0.f, 0.1f, 1.3f};
constexpr float kInnerGunX = 0.9f;
constexpr float kGunSpacing = 0.4f;
constexpr float kWingGunZ = 0.2f;

struct Model {
    int gunCount;
    std::unique_ptr<ObjectTemplate> source;
};

// Ordered so that Find can take a string_view.
std::map<std::string, Model, std::less<>>& Registry() {
    static std::map<std::string, Model, std::less<>> registry;
    return registry;
}

GameObject* AddChild(GameObject& root, std::string name, Vector3 localPosition) {
    GameObject* child = GameObject::Create(std::move(name), &root.transform());
    child->transform().SetLocalPosition(localPosition);
    return child;
}

// Reaches past the wing tips (3.6 across), so that a hit on a wing counts.
constexpr float kPlaneColliderRadius = 1.8f;

using EffectTemplates::AddEffect;
using EffectTemplates::AddPooledEffect;
using EffectTemplates::EffectMaterial;

/// Rides on the dying plane through the 2.75 s before it explodes; its smoke thins out just after.
const ObjectTemplate& DyingFire() {
    static const ObjectTemplate made("PlayerFire", [](GameObject& root) {
        ParticleSystem& fx = AddPooledEffect(root, 3.7f, Alive::kExplosionDelay, 0, 45.f);
        fx.shape.radius = 0.6f;
        fx.startLifetime = {0.5f, 0.9f};
        fx.startSpeed = {0.5f, 2.f};
        fx.startSize = {0.8f, 1.5f};
        EffectTemplates::PaintAsFire(fx);
        // Left behind as the plane flies on: a trail of fire and smoke.
        fx.simulationSpace = ParticleSystem::SimulationSpace::World;
    });
    return made;
}

const ObjectTemplate& LockOnMarker() {
    static const ObjectTemplate made("LockOnReticle", [](GameObject& root) {
        root.AddComponent<SelfDespawn>();
        root.AddComponent<ReticleSpin>();
    });
    return made;
}

/// A ring of particles that sweeps out to the missile search radius and fades. On the plane's own
/// object, so that it rides along and the plane's children stay its model (and what rides on it).
ParticleSystem& AddRadarPulse(GameObject& plane, float detectRadius) {
    constexpr float kLifetime = 0.6f;
    ParticleSystem& fx = AddEffect(plane, 0.1f, 72, 0.f);
    fx.shape.radius = 0.5f;
    fx.startLifetime = {kLifetime, kLifetime};
    fx.startSpeed = {detectRadius / kLifetime, detectRadius / kLifetime};
    fx.startSize = {0.6f, 0.6f};
    fx.startColor = {Color(0.4f, 0.95f, 1.f), Color(0.4f, 0.95f, 1.f)};
    fx.colorOverLifetime = Gradient::TwoColor(Color::White(), Color::White().WithAlpha(0.f));
    fx.sharedMaterial = EffectMaterial(Material::BlendMode::Additive);
    return fx;
}

}  // namespace

Vector3 PlaneModels::GunPoint(int index, int gunCount) {
    const int paired = gunCount - gunCount % 2;
    if (index >= paired) {
        return kNoseGun;
    }
    const float side = index % 2 == 0 ? -1.f : 1.f;
    return {side * (kInnerGunX + kGunSpacing * static_cast<float>(index / 2)), 0.f, kWingGunZ};
}

const ObjectTemplate& PlaneModels::Get(const std::string& model, int gunCount) {
    auto& registry = Registry();
    if (auto found = registry.find(model); found != registry.end()) {
        if (found->second.gunCount != gunCount) {
            throw std::invalid_argument("plane model \"" + model + "\" already has " +
                                        std::to_string(found->second.gunCount) +
                                        " gun points, not " + std::to_string(gunCount));
        }
        return *found->second.source;
    }
    auto source = std::make_unique<ObjectTemplate>(model, [gunCount](GameObject& root) {
        AddChild(root, "Body", Vector3::Zero());
        // Spins about its local x, which this turn lays along the nose.
        GameObject* propeller = AddChild(root, "Propeller", kPropeller);
        propeller->transform().SetLocalRotation(Quaternion::Euler(0.f, -90.f, 0.f));
        propeller->AddComponent<PropellerSpin>()->speed = kPropellerDegreesPerSecond;
        // The model bobs on the menu, not the plane: the plane must sit at the origin when a
        // run starts, so that its first step lands on the flight sphere along its nose.
        root.AddComponent<PlaneAnimations>()->gameEvents = &Engine::Current().Asset<GameEvents>();
        if (gunCount == 1) {
            return;  // a single gun fires from the plane itself
        }
        for (int i = 0; i < gunCount; ++i) {
            AddChild(root, "Pivot" + std::to_string(i + 1), GunPoint(i, gunCount));
        }
    });
    const ObjectTemplate& made = *source;
    registry.emplace(model, Model{gunCount, std::move(source)});
    return made;
}

const ObjectTemplate* PlaneModels::Find(std::string_view model) {
    const auto& registry = Registry();
    const auto found = registry.find(model);
    return found == registry.end() ? nullptr : found->second.source.get();
}

PlaneDataList PlaneModels::LoadPlanes(const std::filesystem::path& planesJson) {
    return PlaneDataFile::Load(
        planesJson, [](const std::string& model, const PlaneData& record) -> const ObjectTemplate* {
            // Get makes a template for any name, but only the library's models have a mesh to
            // show.
            const auto& known = PlaneMeshes::ModelNames();
            if (std::find(known.begin(), known.end(), model) == known.end()) {
                std::string names;
                for (std::string_view name : known) {
                    names += (names.empty() ? "" : ", ") + std::string(name);
                }
                throw std::invalid_argument("names no known model (known: " + names + ")");
            }
            return &Get(model, record.numberOfBulletFired);
        });
}

PlaneController* BuildPlayerPlane(GameEvents& events, const PlaneDataList& planes) {
    if (planes.list.empty()) {
        throw std::invalid_argument("BuildPlayerPlane: the plane list is empty");
    }
    // Nothing wakes until the configuration below is in place.
    Engine::ConstructionScope scope(Engine::Current());
    GameObject* object = GameObject::Create("PlayerPlane");
    // Enemy projectiles and pickups find the health on the collider's own object.
    object->SetLayer(GameLayers::kPlayer);
    object->AddComponent<SphereCollider>(kPlaneColliderRadius);

    auto* sound = object->AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->outputGroup =
        Engine::Current().Service<AudioSystem>().GameMixer()->FindGroup(AudioMixer::kSfxGroup);

    auto* plane = object->AddComponent<PlaneController>();
    plane->worldRadius = PlaneModels::kWorldRadius;
    plane->flyHeight = PlaneModels::kFlyHeight;
    plane->minForwardSpeed = PlaneModels::kMinForwardSpeed;
    plane->gameEvents = &events;
    plane->data = planes.list.front().get();

    plane->bulletTemplate = &ProjectileTemplates::PlayerBullet();
    plane->missileTemplate = &ProjectileTemplates::PlayerMissile();
    plane->enemyAIMask = GameLayers::EnemyMask();
    plane->crossHairPlane = &LockOnMarker();
    plane->RadarFX = &AddRadarPulse(*object, plane->detectRadius);
    plane->fxFireworkDamageEffect = &EffectTemplates::HitSparks();
    plane->fxHealEffect = &EffectTemplates::HealSparkles();
    plane->fire = &DyingFire();
    plane->explosion = &EffectTemplates::Explosion();

    const SoundBank& sounds = SoundBank::Shared();
    plane->shootAudioClips = sounds.playerGunShots;
    plane->missileShootClip = sounds.playerMissileLaunch;
    return plane;
}

}  // namespace aero
