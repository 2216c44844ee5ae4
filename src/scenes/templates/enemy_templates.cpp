/*
 * Assembles the enemy side of the game scene from templates. An accessor either keeps a
 * function-local static template, whose builder lambda furnishes the root object, or forwards to a
 * shared effect. Fighter and boss go through the same BuildEnemyBody and Configure and differ in
 * their figures and controller class, while the two pickups share a trigger and a sparkle.
 * Templates refer to one another by address, which relies on those statics lasting as long as the
 * program. PlaceGroundLaunchers is the one function here that puts objects into the scene.
 */
#include "scenes/templates/enemy_templates.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "assets/soundbank/sound_bank.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/gradient.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/ai_boss_plane_controller.h"
#include "game/combat/ai_plane_controller.h"
#include "game/combat/despawn_particle.h"
#include "game/combat/gain_coin.h"
#include "game/combat/gain_health.h"
#include "game/combat/ground_missile_system.h"
#include "game/flow/game_events.h"
#include "game/plane/propeller_spin.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/effect_templates.h"
#include "scenes/templates/projectile_templates.h"

namespace aero {
namespace {

// The enemies' guns and explosions are heard from the follow camera high above the plane.
constexpr float kSoundMinDistance = 60.f;
constexpr float kSoundMaxDistance = 300.f;
// Measured in the unscaled model. The boss's scale of 2 carries the propeller to 3.2 units ahead
// of the model's origin, while the fighter's stays at 1.6.
constexpr Vector3 kPropeller{0.f, 0.f, 1.6f};

// Gone just before the dying plane returns to the pool at 2.75 s.
constexpr float kFireSeconds = 2.7f;

// Values that set the two enemy planes apart, so one set of builders serves both. The constants
// below fill the fields by position: a moved field needs the same move in both lists, and two
// swapped floats would still compile.
struct EnemyFigures {
    const char* name;
    const char* model;
    float speed;
    float turnRate;
    float missileCooldown;
    int health;
    // Used as it stands, without modelScale: the boss's sphere is 3.6 in radius, not 7.2.
    float colliderRadius;
    float modelScale;
};

constexpr EnemyFigures kFighter{EnemyTemplates::kFighterName,
                                EnemyTemplates::kFighterModel,
                                EnemyTemplates::kFighterSpeed,
                                EnemyTemplates::kFighterTurnRate,
                                EnemyTemplates::kFighterMissileCooldown,
                                EnemyTemplates::kFighterHealth,
                                EnemyTemplates::kFighterColliderRadius,
                                1.f};
constexpr EnemyFigures kBoss{EnemyTemplates::kBossName,
                             EnemyTemplates::kBossModel,
                             EnemyTemplates::kBossSpeed,
                             EnemyTemplates::kBossTurnRate,
                             EnemyTemplates::kBossMissileCooldown,
                             EnemyTemplates::kBossHealth,
                             EnemyTemplates::kBossColliderRadius,
                             EnemyTemplates::kBossScale};

using EffectTemplates::AddPooledEffect;
using EffectTemplates::EffectMaterial;

// Looked up each time a body is built, so an engine must be current by then, with its AudioSystem
// in place.
std::shared_ptr<AudioMixerGroup> SfxGroup() {
    return Engine::Current().Service<AudioSystem>().GameMixer()->FindGroup(AudioMixer::kSfxGroup);
}

/// A looping glitter of bright star points in the pickup's colour, so it is spotted at a glance
/// over the sea. Each point flares up and fades.
void AddSparkle(GameObject& root, Color color) {
    auto* fx = root.AddComponent<ParticleSystem>();
    fx->duration = 1.f;
    fx->looping = true;
    fx->emission.rateOverTime = 8.f;
    fx->shape.type = ParticleSystem::ShapeType::Sphere;
    fx->shape.radius = 1.3f;
    fx->startLifetime = {0.5f, 0.9f};
    fx->startSpeed = {0.1f, 0.5f};
    fx->startSize = {0.45f, 0.75f};
    // Runs from the pickup's colour to halfway towards white: the coin's (1, 0.85, 0.2) gives
    // points up to (1, 0.925, 0.6).
    fx->startColor = {color, Color::Lerp(color, Color::White(), 0.5f)};
    // Only the alpha moves, peaking a fifth of the way through a point's life: after 0.1 s for one
    // that lives 0.5 s.
    fx->colorOverLifetime = Gradient({{Color::White(), 0.f}, {Color::White(), 1.f}},
                                     {{0.f, 0.f}, {1.f, 0.2f}, {0.f, 1.f}});
    // At 8 points a second living at most 0.9 s, about 7 are alive at once, so this cap leaves
    // room to spare.
    fx->maxParticles = 16;
    fx->sharedMaterial = EffectMaterial(Material::BlendMode::Additive);
}

// Makes the root something to fly through rather than bump into. The callers put GainCoin or
// GainHealth on the same object as this collider.
void AddPickupTrigger(GameObject& root) {
    root.SetLayer(GameLayers::kPickup);
    auto* trigger = root.AddComponent<SphereCollider>(EnemyTemplates::kPickupRadius);
    trigger->SetIsTrigger(true);
    // A pickup waits where it fell until it is collected.
    trigger->SetStatic(true);
}

// Returns the model node, which Configure stores as the plane's visual. The scale goes on this
// child and not on the root, so it reaches the body and propeller but leaves the collider's radius
// alone.
GameObject& AddModel(GameObject& root, const char* model, float scale) {
    GameObject* visual = GameObject::Create(model, &root.transform());
    visual->transform().SetLocalScale(Vector3::One() * scale);
    GameObject::Create("Body", &visual->transform());
    // Spins about its local x, which this turn lays along the nose, as on the player's planes.
    GameObject* propeller = GameObject::Create("Propeller", &visual->transform());
    propeller->transform().SetLocalPosition(kPropeller);
    propeller->transform().SetLocalRotation(Quaternion::Euler(0.f, -90.f, 0.f));
    propeller->AddComponent<PropellerSpin>()->speed = 1440.f;
    return *visual;
}

/// Everything an enemy plane carries but its controller.
void BuildEnemyBody(GameObject& root, const EnemyFigures& figures) {
    // Projectiles find the health on the collider's own object, so both sit on the root.
    root.SetLayer(GameLayers::kEnemy);
    root.AddComponent<SphereCollider>(figures.colliderRadius);

    auto* sound = root.AddComponent<AudioSource>();
    sound->playOnAwake = false;
    sound->spatialBlend = 1.f;
    sound->minDistance = kSoundMinDistance;
    sound->maxDistance = kSoundMaxDistance;
    sound->outputGroup = SfxGroup();

    auto* wake = root.AddComponent<TrailRenderer>();
    wake->time = 0.8f;
    wake->minVertexDistance = 0.5f;
    // The trail sits on the root, outside the scaled model, so the scale is applied by hand: 0.6
    // wide for the fighter, 1.2 for the boss.
    wake->startWidth = 0.6f * figures.modelScale;
    wake->endWidth = 0.f;
    wake->startColor = Color(0.35f, 0.1f, 0.1f, 0.6f);
    wake->endColor = wake->startColor.WithAlpha(0.f);
}

// Fills in what both controllers share, taking the boss's through its base class. It also adds the
// model, so call it once per root; a second call would hang a second model on the plane.
void Configure(AIPlaneController& plane, GameObject& root, const EnemyFigures& figures) {
    plane.visual = &AddModel(root, figures.model, figures.modelScale);
    plane.bulletTemplate = &ProjectileTemplates::EnemyBullet();
    plane.missileTemplate = &ProjectileTemplates::EnemyMissile();
    plane.heartTemplate = &EnemyTemplates::Heart();
    plane.fxFireworkDamageEffect = &EnemyTemplates::HitEffect();
    plane.fire = &EnemyTemplates::FireEffect();
    plane.explosion = &EnemyTemplates::ExplosionEffect();
    plane.gameEvents = &Engine::Current().Asset<GameEvents>();
    plane.maxForwardSpeed = figures.speed;
    plane.yRotationSpeed = figures.turnRate;
    plane.missileCooldown = figures.missileCooldown;
    plane.maxHealth = figures.health;
    const SoundBank& sounds = SoundBank::Shared();
    plane.shootAudioClips = sounds.enemyGunShots;
    plane.missileLaunchClip = sounds.enemyMissileLaunch;
}

/// Where a launcher stands, seen from the point below the start of a run: degrees clockwise from
/// the first heading, and distance along the ground.
struct LauncherSpot {
    float bearing;
    // An arc length along the sphere of radius worldRadius, not a straight line.
    float distance;
};
// The bearings lie a third of a turn apart. Even the nearest spot is 160 units along the ground,
// against a launcher range of 40.
constexpr std::array<LauncherSpot, 3> kLauncherSpots{
    {{0.f, 160.f}, {120.f, 200.f}, {-120.f, 240.f}}};

}  // namespace

const ObjectTemplate& EnemyTemplates::Fighter() {
    static const ObjectTemplate made(kFighterName, [](GameObject& root) {
        BuildEnemyBody(root, kFighter);
        Configure(*root.AddComponent<AIPlaneController>(), root, kFighter);
    });
    return made;
}

const ObjectTemplate& EnemyTemplates::Boss() {
    static const ObjectTemplate made(kBossName, [](GameObject& root) {
        BuildEnemyBody(root, kBoss);
        auto* boss = root.AddComponent<AIBossPlaneController>();
        Configure(*boss, root, kBoss);
        // Configure leaves this offset alone, so the boss sets it here.
        boss->shootPivotOffset = kBossGunOffset;
    });
    return made;
}

const ObjectTemplate& EnemyTemplates::Coin() {
    static const ObjectTemplate made(kCoinModel, [](GameObject& root) {
        AddPickupTrigger(root);
        root.AddComponent<GainCoin>();
        AddSparkle(root, Color(1.f, 0.85f, 0.2f));
    });
    return made;
}

const ObjectTemplate& EnemyTemplates::Heart() {
    static const ObjectTemplate made(kHeartModel, [](GameObject& root) {
        AddPickupTrigger(root);
        root.AddComponent<GainHealth>();
        AddSparkle(root, Color(1.f, 0.3f, 0.35f));
    });
    return made;
}

// Forwards instead of making its own template, so enemy hits draw on the same pool as every other
// user of these sparks.
const ObjectTemplate& EnemyTemplates::HitEffect() {
    return EffectTemplates::HitSparks();
}

const ObjectTemplate& EnemyTemplates::HealEffect() {
    return EffectTemplates::HealSparkles();
}

const ObjectTemplate& EnemyTemplates::FireEffect() {
    static const ObjectTemplate made(kFireEffectName, [](GameObject& root) {
        // Emits for the whole dying phase; the plane flies on and leaves fire and smoke behind.
        ParticleSystem& fx = AddPooledEffect(root, kFireSeconds, kFireSeconds, 0, 50.f);
        fx.shape.radius = 0.7f;
        // At 50 flames a second living 0.6 s on average, about 30 burn at once after the first
        // moments.
        fx.startLifetime = {0.4f, 0.8f};
        fx.startSpeed = {0.5f, 2.f};
        fx.startSize = {0.9f, 1.6f};
        // Sets colours and material only, so the sizes and speeds chosen above stand.
        EffectTemplates::PaintAsFire(fx);
    });
    return made;
}

const ObjectTemplate& EnemyTemplates::ExplosionEffect() {
    return EffectTemplates::Explosion();
}

const ObjectTemplate& EnemyTemplates::GroundLauncher() {
    static const ObjectTemplate made(kLauncherName, [](GameObject& root) {
        GameObject::Create(kLauncherBaseModel, &root.transform());
        GameObject* turret = GameObject::Create(kLauncherTurretModel, &root.transform());
        turret->transform().SetLocalPosition({0.f, 1.5f, 0.f});
        // A child of the turret, so it swings round as the turret turns. At rest it is at (0, 1.8,
        // 2) from the launcher's root.
        GameObject* muzzle = GameObject::Create(kLauncherPivot, &turret->transform());
        muzzle->transform().SetLocalPosition({0.f, 0.3f, 2.f});

        auto* system = root.AddComponent<GroundMissileSystem>();
        system->launcher = &turret->transform();
        system->pivot = &muzzle->transform();
        system->missileTemplate = &GroundMissile();
        system->distanceToShootFrom = kLauncherRange;
        system->missileWaitTime = kLauncherWait;
    });
    return made;
}

const ObjectTemplate& EnemyTemplates::GroundMissile() {
    static const ObjectTemplate made(ProjectileTemplates::kEnemyMissileModel, [](GameObject& root) {
        // Runs the enemy missile's own builder on this root, so a change to that missile shows up
        // here too.
        ProjectileTemplates::EnemyMissile().Build(root);
    });
    return made;
}

// Needs a worldRadius above zero, since distances are divided by it, and a direction that is not
// zero, since it is normalised.
std::vector<GroundMissileSystem*> PlaceGroundLaunchers(float worldRadius,
                                                       Vector3 runStartDirection) {
    // Serves both as the up direction at the start and as the axis for the bearings. With the
    // default (0, 0, 1), the turn from up to start carries forward to (0, -1, 0), which becomes
    // the heading.
    const Vector3 start = runStartDirection.Normalized();
    // The plane's first flight step re-levels its parked pose onto the sphere; this is its nose.
    const Vector3 heading =
        Vector3::ProjectOnPlane(
            Quaternion::FromToRotation(Vector3::Up(), start) * Vector3::Forward(), start)
            .Normalized();

    std::vector<GroundMissileSystem*> placed;
    for (const LauncherSpot& spot : kLauncherSpots) {
        // Turning the heading about start keeps it level with the ground there; a bearing of 0
        // leaves it dead ahead.
        const Vector3 toward = Quaternion::AngleAxis(spot.bearing, start) * heading;
        // Arc length over radius gives radians: 160 units on a sphere of radius 200 make 0.8,
        // about 46 degrees.
        const float arc = spot.distance / worldRadius;
        // start and toward are perpendicular unit vectors, so this blend has length one as well.
        // It is the launcher's up direction and, times the radius, its position.
        const Vector3 up = start * std::cos(arc) + toward * std::sin(arc);
        // toward is level at the start, not at the launcher, so it is flattened again here. A
        // quarter turn away it would coincide with up and leave nothing to normalise; for the 160
        // unit spot that means a radius near 102.
        const Vector3 forward = Vector3::ProjectOnPlane(toward, up).Normalized();
        GameObject* launcher = EnemyTemplates::GroundLauncher().Instantiate(
            up * worldRadius, Quaternion::LookRotation(forward, up));
        placed.push_back(launcher->GetComponent<GroundMissileSystem>());
    }
    return placed;
}

}  // namespace aero
