#pragma once

#include <vector>

#include "assets/models/model_names.h"
#include "engine/math/vector3.h"

namespace aero {

class GroundMissileSystem;
class ObjectTemplate;

/// The templates of the enemy side of the game scene: fighter, boss, the coin and heart pickups,
/// the effects, and the ground launcher. Made on first use and kept for the program's life (the
/// pool knows its instances by template). Layers are those of GameLayers (GameLayers::Configure
/// must have run in the engine); sounds come from SoundBank::Shared().
///
/// Node names are stable, for the renderer that attaches meshes by name:
/// - Fighter / Boss: root kFighterName / kBossName (health, collider, sound source, wake trail)
///   with the model child kFighterModel / kBossModel, itself holding "Body" and "Propeller".
/// - Coin, Heart and the effects: the root carries the model name.
/// - Ground launcher: root kLauncherName with children kLauncherBaseModel and the turret
///   kLauncherTurretModel, whose child kLauncherPivot is the muzzle.
///
/// Tuning, against the player's planes (about 30 units per second, 55–140 degrees per second):
/// enemies are a little slower and turn well below the slowest player plane, so they can be
/// out-turned; their bullets (ProjectileTemplates) fly more than twice as fast as they do.
class EnemyTemplates {
  public:
    static constexpr const char* kFighterName = "EnemyFighter";
    static constexpr const char* kBossName = "EnemyBoss";
    static constexpr const char* kFighterModel = ModelNames::kFighterModel;
    static constexpr const char* kBossModel = ModelNames::kBossModel;
    static constexpr const char* kCoinModel = ModelNames::kCoinModel;
    static constexpr const char* kHeartModel = ModelNames::kHeartModel;
    static constexpr const char* kHitEffectName = "HitSparks";
    static constexpr const char* kHealEffectName = "HealSparkles";
    static constexpr const char* kFireEffectName = "EnemyFire";
    static constexpr const char* kExplosionEffectName = "Explosion";
    static constexpr const char* kLauncherName = "GroundLauncher";
    static constexpr const char* kLauncherBaseModel = ModelNames::kLauncherBaseModel;
    static constexpr const char* kLauncherTurretModel = ModelNames::kLauncherTurretModel;
    static constexpr const char* kLauncherPivot = "Pivot";

    static constexpr float kFighterSpeed = 24.f;
    /// Enemy missiles are hard to shake off, so fighters hold theirs longer than the class does
    /// (45 to 54 s for a fresh instance); the boss keeps
    /// the class's 30 to 36 s.
    static constexpr float kFighterMissileCooldown = 45.f;
    static constexpr float kFighterTurnRate = 45.f;
    static constexpr int kFighterHealth = 40;
    /// Reaches past the wing tips (3.6 across) so that the player's sweeping bullets connect.
    static constexpr float kFighterColliderRadius = 2.2f;

    /// Bigger, slower and tougher, with wing guns at the tips of its scaled-up wings.
    static constexpr float kBossScale = 2.f;
    static constexpr float kBossSpeed = 20.f;
    static constexpr float kBossTurnRate = 35.f;
    static constexpr float kBossMissileCooldown = 30.f;
    static constexpr int kBossHealth = 200;
    static constexpr float kBossGunOffset = 3.2f;
    static constexpr float kBossColliderRadius = 3.6f;

    /// Generous, so that flying through a trail of coins collects them.
    static constexpr float kPickupRadius = 2.5f;

    /// The flight sphere is 20 units above the ground, so the range reaches about 67 units
    /// sideways: a pass at speed draws one missile, and lingering draws more.
    static constexpr float kLauncherRange = 40.f;
    static constexpr float kLauncherWait = 8.f;

    static const ObjectTemplate& Fighter();
    static const ObjectTemplate& Boss();
    /// The GameManager's coinTemplate.
    static const ObjectTemplate& Coin();
    static const ObjectTemplate& Heart();
    /// Spawned on every hit of an enemy (its fxFireworkDamageEffect).
    static const ObjectTemplate& HitEffect();
    /// A heal burst for a plane's fxHealEffect.
    static const ObjectTemplate& HealEffect();
    /// Rides on a dying plane; gone just before the explosion at 2.75 s.
    static const ObjectTemplate& FireEffect();
    static const ObjectTemplate& ExplosionEffect();
    static const ObjectTemplate& GroundLauncher();
    /// The launchers' missile: the enemy missile in look and make, in a pool of its own. A
    /// launch gives its instance the launcher's lifetime, speed and turn rate for good, so
    /// sharing instances with the enemy planes would hand those planes 60 s missiles.
    static const ObjectTemplate& GroundMissile();
};

/// Places ground launchers on the world sphere (radius `worldRadius` about the origin) around the
/// point below where runs begin: the first flight step from the menu's parked pose goes along
/// `runStartDirection`. None is within range of that point, one lies ahead on the first heading,
/// the others off to the sides and behind. Each stands upright on the sphere. Made in the current
/// scene; returns the launchers in placing order.
std::vector<GroundMissileSystem*> PlaceGroundLaunchers(
    float worldRadius, Vector3 runStartDirection = Vector3::Forward());

}  // namespace aero
