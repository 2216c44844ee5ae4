#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "game/combat/alive.h"

namespace aero {

class AudioClip;
class AudioSource;
class GameEvents;
class GameObject;
class ObjectTemplate;
class TrailRenderer;
class Transform;

/// The enemy fighter. The spawner takes it from the pool near the player; from then on it chases
/// the player's plane on the flight sphere, fires its gun and launches missiles on randomised
/// timed cycles, and once shot down drops a trail of coins for Alive's 2.75 s dying phase,
/// explodes, counts the kill, may leave a heart and goes back to the pool.
///
/// Lifecycle: pooled → spawned (OnSpawn: books kept, cycles drawn, routines running) → dying (the
/// lethal hit; it keeps flying and may keep firing) → Death → pooled. The spawner's clean-up at the
/// end of a run despawns it directly: OnDespawn only, no kill counted.
///
/// Cycle lengths are drawn at each spawn from the template's values (those the instance held at its
/// first spawn), so a re-used instance fires as often as a fresh one. Pooled effects parented to
/// the plane (the lock-on marker, the dying fire) leave with its despawn.
class AIPlaneController : public Alive {
  public:
    /// A heart always drops while the player has at most half health; otherwise when a uniform
    /// draw in [0, 1] exceeds this.
    static constexpr float kHeartChanceThreshold = 0.75f;
    /// Degrees of the hit punch on each weighted axis.
    static constexpr float kHitPunchDegrees = 30.f;
    static constexpr float kHitPunchSeconds = 1.f;
    /// Range of the volume and pitch variation of every sound the plane plays.
    static constexpr float kSoundVariationMin = 0.8f;
    static constexpr float kSoundVariationMax = 1.2f;
    /// Missiles are refused while more than this many enemy missiles fly.
    static constexpr std::int32_t kMaxMissilesInFlight = 2;

    Ref<GameObject> visual;  // the model, a child: banked in turns, punched on hits
    const ObjectTemplate* bulletTemplate = nullptr;
    const ObjectTemplate* missileTemplate = nullptr;
    const ObjectTemplate* heartTemplate = nullptr;
    const ObjectTemplate* fxFireworkDamageEffect = nullptr;
    GameEvents* gameEvents = nullptr;
    float maxForwardSpeed = 5.f;   // units per second
    float yRotationSpeed = 3.f;    // degrees per second at full steering
    float maxZRotation = 45.f;     // bank of the model at full steering, degrees
    float acceleration = 2.f;      // per second per unit of throttle, while below top speed
    float shootCooldown = 2.f;     // base of the gun cycle, re-drawn at each spawn
    float missileCooldown = 30.f;  // base of the missile cycle, re-drawn at each spawn
    /// Must not be empty: one is picked per shot.
    std::vector<std::shared_ptr<AudioClip>> shootAudioClips;
    std::shared_ptr<AudioClip> missileLaunchClip;
    float turnSmoothTime = 0.5f;
    float planeForwardVelocity = 0.f;
    Ref<AudioSource> source;       // looked up at spawn
    Ref<Transform> target;         // the player's plane, taken at spawn
    float verticalInput = 0.f;     // throttle chosen by the look-at cycle
    float lookAtTragetTime = 4.f;  // base of the look-at cycle, re-drawn at spawn and each cycle
    float distanceToShootFrom = 45.f;  // decides the throttle and whether a dying plane fires
    static constexpr Vector3 NoHeightChangeMultiplier{1.f, 0.f, 1.f};
    /// The first trail on the plane or its children, looked up at spawn. It is off from the spawn
    /// until the first flight step of that life, so it never streaks from where the pool put the
    /// plane onto the flight sphere, and off again from the despawn.
    Ref<TrailRenderer> trailRenderer;
    bool isSpawned = false;  // movement runs only while true
    std::int32_t numberOfCoinsOnDeath = 5;
    std::int32_t coinsInstantiated = 0;
    // The four cycle waits, fixed at spawn.
    WaitSeconds shootWaitTime{0.f};
    WaitSeconds missileWaitTime{0.f};
    WaitSeconds lookAtWaitTime{0.f};
    WaitSeconds deathWaitTime{0.5f};
    float _vertical = 0.f;              // throttle of this frame's step
    float _horizontalInputValue = 0.f;  // steering of this frame, −1 … +1
    float _worldRadius = 0.f;           // copied from the player's plane at spawn
    float _flyHeight = 0.f;
    float _rollSmoothV = 0.f;
    float _smoothRollTime = 1.2f;
    float _turnSmoothV = 0.f;
    float _smoothedTurnSpeed = 0.f;  // degrees per second

    AIPlaneController();
    ~AIPlaneController() override;

    /// One flight step of the frame time: steer towards the player, advance, stay on the flight
    /// sphere level with it, bank the model.
    void PlaneMovement();

  protected:
    /// Pool spawn: joins the spawner's books, draws this life's cycles, refills the health and
    /// starts the look-at, missile and gun routines (the gun one from Shoot()).
    virtual void OnSpawn();
    /// Pool despawn, for a death and for the spawner's clean-up alike: stops the routines and the
    /// trail and forgets the coins of this death.
    virtual void OnDespawn();
    /// The gun cycle: wait the gun wait, fire if allowed, start a fresh cycle through Shoot().
    virtual Routine Shoot();

    /// Punches the model and spawns the hit effect; also on the lethal hit.
    void OnDamageRecieved() override;
    /// One coin every death wait until numberOfCoinsOnDeath have dropped.
    Routine OnDeathTrail() override;
    /// Stops the tweens, maybe drops a heart, counts the kill, announces OnEnemyDeath (which may
    /// start a wave at once), leaves the books and goes back to the pool.
    void Death() override;

    void Update() override;
    void OnSpawned() final { OnSpawn(); }
    void OnDespawned() final { OnDespawn(); }

    /// The fire test of each shot and launch: always while alive; while dying only with the
    /// player nearer than distanceToShootFrom.
    bool CanFire() const;
    /// A gun sound with variation, then a bullet at `position` along the plane's nose.
    void FireBullet(Vector3 position);
    /// Plays `clip` once on the plane's source, volume and pitch both one draw from
    /// [kSoundVariationMin, kSoundVariationMax].
    void PlayWithVariation(std::shared_ptr<AudioClip> clip);
    float DistanceToTarget() const;

  private:
    struct CycleBases {
        float lookAt;
        float shoot;
        float missile;
    };

    Routine LookAtTarget();
    /// Returns every pooled object under the plane to the pool, so a later life starts bare.
    void DespawnAttachedEffects();
    Routine LaunchMissile();
    /// Rotation facing the plane's forward axis with its up axis as up.
    Quaternion Facing() const;

    std::optional<CycleBases> cycleBases_;
};

}  // namespace aero
