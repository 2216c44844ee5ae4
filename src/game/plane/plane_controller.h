#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/input/input_action_event.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"
#include "game/combat/alive.h"
#include "game/combat/player_target.h"
#include "game/flow/game_states.h"
#include "game/flow/single_instance.h"

namespace aero {

class AudioClip;
class AudioSource;
class GameEvents;
class GameObject;
class InputActionCallbackContext;
class ObjectTemplate;
class ParticleSystem;
class PlaneData;
class PlaneInputActions;
class Transform;

/// The player's plane. It flies on the flight sphere (radius worldRadius + flyHeight about the
/// world origin), always tangent to it, turning under the steering input; its speed rises while
/// the player turns and falls while it flies straight. Its figures come from the flown PlaneData.
///
/// States: on the main menu it is parked at the origin with its input off; in a run its input is
/// on and it moves every frame; at the end of a run its input is off. Speed, smoothing states and
/// totalTurnAngle carry over from one run to the next; only the figures and the health are
/// re-applied when a run starts.
class PlaneController : public Alive, public PlayerTarget {
  public:
    static inline SingleInstance<PlaneController> Instance;

    Ref<ParticleSystem> RadarFX;                     // played on each missile attempt
    const ObjectTemplate* crossHairPlane = nullptr;  // lock-on marker on a missile's target
    float worldRadius = 0.f;
    float flyHeight = 0.f;
    GameEvents* gameEvents = nullptr;
    Ref<GameObject> visual;  // the flown model's instance, a child of the plane
    const ObjectTemplate* fxFireworkDamageEffect = nullptr;
    const ObjectTemplate* fxHealEffect = nullptr;
    /// The flown record; the configured one flies at start-up. Must outlive its use here.
    const PlaneData* data = nullptr;
    float minForwardSpeed = 0.5f;
    float maxForwardSpeed = 5.f;  // then mapped from the record
    float yRotationSpeed = 3.f;   // degrees per second at full steering
    float turnSmoothTime = 0.5f;
    float maxZRotation = 45.f;  // bank of the model at full steering, degrees
    float acceleration = 2.f;
    float decelaration = 2.f;
    float bulletCooldownTime = 2.f;
    int numberOfBullets = 1;
    float missileCooldownTime = 20.f;  // also read by the HUD
    const ObjectTemplate* bulletTemplate = nullptr;
    const ObjectTemplate* missileTemplate = nullptr;
    float detectRadius = 15.f;
    float missileLaunchWaitTime = 2.f;
    LayerMask enemyAIMask;
    std::shared_ptr<AudioClip> missileShootClip;
    std::vector<std::shared_ptr<AudioClip>> shootAudioClips;
    float planeForwardVelocity = 0.f;
    float lastShootTime = 0.f;
    float lastMissileShootTime = 0.f;
    Ref<AudioSource> source;
    static constexpr Vector3 NoHeightChangeMultiplier{1.f, 0.f, 1.f};
    float horizontalInputValue = 0.f;  // −1 left … +1 right; changed only by Horizontal
    bool isThrustingForward = false;   // flight does not read it
    std::unique_ptr<PlaneInputActions> inputActions;
    std::vector<Ref<Transform>> pivots;  // gun points, one per bullet of a volley
    WaitSeconds missileDelay{2.f};       // made from missileLaunchWaitTime on each enable
    float vertical = 0.f;                // |steering| of the current frame
    float rollSmoothV = 0.f;
    static constexpr float smoothRollTime = 1.2f;
    float turnSmoothV = 0.f;
    float smoothedTurnSpeed = 0.f;  // degrees per second
    float totalTurnAngle = 0.f;     // all yaw turned so far, degrees; the follow camera reads it

    PlaneController();
    ~PlaneController() override;

    /// Replaces the model with an instance of `record`'s and applies its figures (full health).
    void InstantiateNewPlane(const PlaneData& record);
    /// Copies the flown record's figures, restores full health and collects the gun points.
    void SetPlaneData();
    /// One flight step of the frame time.
    void PlaneMovement();
    /// Where the plane is on the flight sphere: its position, or, while it is parked at the world
    /// origin before a run's first step, the point that step takes it to (straight along its nose).
    Vector3 FlightSpherePosition() const;
    void HandleGameStateChange(GameStates state);
    void HandleHorizontalInput(const InputActionCallbackContext& context);

    /// The record's top speed ("Kmph", about 199–300) as flown: (v − 199) ÷ 7.29 × 0.15 + 30.
    static float FlightSpeed(float recordSpeed);

    /// One gun volley, one bullet per gun point along the plane's nose, if more than
    /// bulletCooldownTime has passed since the last one. Run by Fire while the input is on.
    void Shoot();
    /// One missile attempt, if missileCooldownTime has passed since the last lock: replays the
    /// radar pulse, then locks the nearest enemy within detectRadius (of at most
    /// kMaxMissileCandidates the query returns), marks it, raises OnMissileShoot and launches after
    /// missileDelay. With no target nothing but the pulse happens and the cooldown is not
    /// restarted.
    void ShootMissile();
    /// The launch routine of one lock: waits missileDelay, then fires at `target` unless it has
    /// been destroyed meanwhile (a target merely pooled away still counts).
    Routine InstantiateMissile(Ref<Transform> target);
    /// Plays `clip` once on the plane's source, overlapping; with variation both the volume and the
    /// pitch become one draw from [0.35, 0.45], else both 1.
    void PlaySound(std::shared_ptr<AudioClip> clip, bool applyVariation);
    /// A gun sound drawn from shootAudioClips, each equally likely; the list must not be empty.
    const std::shared_ptr<AudioClip>& shootClip() const;

    /// Size of the missile query's buffer: only that many overlapping colliders compete.
    static constexpr int kMaxMissileCandidates = 4;
    /// The model's shake on each hit: NoHeightChangeMultiplier times this, over kHitShakeSeconds.
    static constexpr float kHitShakeDegrees = 10.f;
    static constexpr float kHitShakeSeconds = 1.f;
    static constexpr int kHitShakeVibrato = 10;  // oscillations, at full elasticity
    /// The range of PlaySound's variation: around 0.4, not around 1.
    static constexpr float kSoundVariationMin = 0.35f;
    static constexpr float kSoundVariationMax = 0.45f;

    // What the combat entities read of the player.
    Alive& Health() override { return *this; }
    float WorldRadius() const override { return worldRadius; }
    float FlyHeight() const override { return flyHeight; }

  protected:
    /// Hit feedback: shakes the model, spawns the hit effect, raises OnPlayerDamage (also with 0
    /// on the lethal hit).
    void OnDamageRecieved() override;
    /// Heal feedback: raises OnHealthIncrease, spawns the heal effect.
    void OnHealthIncrease() override;
    /// Runs 2.75 s after the lethal hit, after the explosion: stops the plane's and the model's
    /// tweens, hides the model, stops every routine (a launch still waiting is dropped) and ends
    /// the run.
    void Death() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowModel();

    // The input handlers added by the current enable, taken off again when the plane is disabled.
    std::vector<std::pair<InputActionEvent*, InputActionEvent::HandlerId>> inputHandlers;
};

}  // namespace aero
