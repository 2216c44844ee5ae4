/*
 * Flies the player's plane over a sphere centred on the world's origin and fires its guns and
 * missiles. Enabling registers the plane with GameManager, builds the model from its record and
 * hooks up the input handlers; state changes then switch input on for a run and off otherwise.
 * Update moves the plane during a run, steering by the last horizontal input, while shots start
 * from the input callbacks and draw on the object pool. Death reports the end of the run to
 * GameManager, and that state change comes back here to disable input.
 */
#include "game/plane/plane_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/input/input_action.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/combat/missile.h"
#include "game/controls/plane_input_actions.h"
#include "game/flow/extension_methods.h"
#include "game/flow/game_events.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_data.h"

namespace aero {

PlaneController::PlaneController() = default;
PlaneController::~PlaneController() = default;

// Maps a record's speed figure linearly to world speed: 199 gives 30, and every 7.29 above it adds
// 0.15, so 928 gives 45.
float PlaneController::FlightSpeed(float recordSpeed) {
    return (recordSpeed - 199.f) / 7.29f * 0.15f + 30.f;
}

void PlaneController::Awake() {
    Instance.Claim(*this);
    PlayerTarget::Instance.Claim(*this, *this);
    // Created here because OnEnable and OnDisable both use it.
    inputActions = std::make_unique<PlaneInputActions>();
}

void PlaneController::OnEnable() {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->activePlaneController = this;
    }
    gameEvents->OnGameStateChange.AddListener(this, &PlaneController::HandleGameStateChange);

    source = gameObject().GetComponent<AudioSource>();
    // Copied at enable; InstantiateMissile waits on this copy, so a later change to
    // missileLaunchWaitTime does not reach it by itself.
    missileDelay = WaitSeconds{missileLaunchWaitTime};

    if (data != nullptr) {
        InstantiateNewPlane(*data);
    }

    planeForwardVelocity = minForwardSpeed;
    // The first missile is ready one missile cooldown from now.
    lastMissileShootTime = Time::Now();
    ShowModel();

    ControllerActions controller = inputActions->Controller();
    // Records the phase and the id of each handler, which OnDisable needs to remove exactly these.
    const auto add = [this](InputActionEvent& phase, InputActionEvent::Handler handler) {
        inputHandlers.emplace_back(&phase, phase.Add(*this, std::move(handler)));
    };
    add(controller.Horizontal().performed,
        [this](const InputActionCallbackContext& context) { HandleHorizontalInput(context); });
    add(controller.Fire().performed, [this](const InputActionCallbackContext&) { Shoot(); });
    add(controller.MissileFire().performed,
        [this](const InputActionCallbackContext&) { ShootMissile(); });
    add(controller.ForwardThrust().started,
        [this](const InputActionCallbackContext&) { isThrustingForward = true; });
    add(controller.ForwardThrust().canceled,
        [this](const InputActionCallbackContext&) { isThrustingForward = false; });
    isThrustingForward = true;
}

void PlaneController::OnDisable() {
    inputActions->Disable();
    // What the enable added comes off, so that the next enable leaves one of each.
    gameEvents->OnGameStateChange.RemoveListener(this, &PlaneController::HandleGameStateChange);
    for (const auto& [phase, id] : inputHandlers) {
        phase->Remove(id);
    }
    inputHandlers.clear();
}

void PlaneController::OnDestroy() {
    Instance.Release(*this);
    PlayerTarget::Instance.Release(*this);
}

void PlaneController::Update() {
    if (GameManager::Instance != nullptr &&
        GameManager::Instance->gameStates == GameStates::GameStarted) {
        PlaneMovement();
    }
}

void PlaneController::InstantiateNewPlane(const PlaneData& record) {
    if (GameObject* old = visual.Get()) {
        // Out of sight at once; the object itself goes at the end of the frame.
        old->SetActive(false);
        gameObject().GetEngine().Destroy(old);
        // Destruction is deferred, so without the reset the reference would still yield the old
        // model when the new record has none.
        visual.Reset();
    }
    // Keeps the record's address, not a copy: the record must outlive its use here, as
    // SetPlaneData reads it again at each run's start.
    data = &record;
    if (record.visualModel != nullptr) {
        visual = gameObject().GetEngine().Instantiate(*record.visualModel, &transform());
    }
    SetPlaneData();
}

void PlaneController::SetPlaneData() {
    // The top speed alone is converted; the other figures are taken as the record gives them.
    maxForwardSpeed = FlightSpeed(data->maxForwardSpeed);
    maxHealth = data->maxHealth;
    currentHealth = data->maxHealth;
    isDead = false;
    yRotationSpeed = data->yRotationSpeed;
    acceleration = data->accelaration;
    decelaration = data->decelaration;
    bulletCooldownTime = data->bulletCooldownTime;
    missileCooldownTime = data->missileCooldownTime;

    numberOfBullets = data->numberOfBulletFired;
    // A negative count becomes zero before the cast, which would otherwise turn it into a huge
    // size. The slots start empty, and Shoot replaces an empty one with the plane's own position.
    pivots.assign(static_cast<std::size_t>(std::max(numberOfBullets, 0)), Ref<Transform>());
    if (numberOfBullets == 1) {
        // A single gun fires from the plane itself, so the model needs no gun point.
        pivots[0] = &transform();
        return;
    }
    GameObject* model = visual.Get();
    for (int i = 0; i < numberOfBullets && model != nullptr; ++i) {
        // The model's gun points are numbered from 1: three bullets look up Pivot1, Pivot2 and
        // Pivot3.
        pivots[static_cast<std::size_t>(i)] =
            model->transform().Find("Pivot" + std::to_string(i + 1));
    }
}

void PlaneController::HandleGameStateChange(GameStates state) {
    switch (state) {
        case GameStates::MainMenu:
            inputActions->Disable();
            // The menu parks the plane at the world's centre. The first movement step of a run
            // projects it from there along Forward onto the flight sphere.
            transform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
            if (GameObject* model = visual.Get()) {
                model->transform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
            }
            ShowModel();
            break;
        case GameStates::GameStarted:
            inputActions->Enable();
            ShowModel();
            // Refills health and clears isDead for the new run, so a record must be set by now.
            SetPlaneData();
            break;
        case GameStates::GameEnded:
            inputActions->Disable();
            break;
        case GameStates::None:
            break;
    }
}

void PlaneController::HandleHorizontalInput(const InputActionCallbackContext& context) {
    horizontalInputValue = context.ReadValue<Vector2>().x;
}

// While the plane is parked at the origin, this gives the point where its first step will land:
// with a radius of 100, Forward times 100. Half the radius is the dividing line between parked and
// flying.
Vector3 PlaneController::FlightSpherePosition() const {
    const Vector3 position = transform().Position();
    const float radius = worldRadius + flyHeight;
    // Anywhere off the origin the plane has flown its steps and lies on the sphere already.
    if (position.Magnitude() > 0.5f * radius) {
        return position;
    }
    return transform().Forward().Normalized() * radius;
}

void PlaneController::PlaneMovement() {
    const float h = horizontalInputValue;
    const float dt = Time::DeltaTime();
    Transform& self = transform();

    vertical = std::fabs(h);
    // Speed depends on how far the stick is pushed, not on its side: an input of 0.2 slows the
    // plane, while 0.6 and -0.6 both speed it up.
    const float a = vertical < 0.25f ? -decelaration : acceleration;
    planeForwardVelocity =
        Mathf::Clamp(planeForwardVelocity + a * dt, minForwardSpeed, maxForwardSpeed);

    // The step is straight along the nose, then pulled back onto the sphere, so the flying height
    // stays constant whatever the frame time.
    const Vector3 p = self.Position() + self.Forward() * planeForwardVelocity * dt;
    const Vector3 n = p.Normalized();
    self.SetPosition(n * (worldRadius + flyHeight));

    // turnSmoothV carries the smoothing's state from frame to frame, so the yaw rate eases towards
    // its target instead of jumping.
    smoothedTurnSpeed =
        Mathf::SmoothDamp(smoothedTurnSpeed, h * yRotationSpeed, turnSmoothV, turnSmoothTime, dt);
    // Must grow by the same angle as the turn below: PlaneCamera turns back by this total, and a
    // difference would let its view drift.
    totalTurnAngle += smoothedTurnSpeed * dt;

    // A positive angle about the local vertical turns the nose to the right.
    self.RotateAround(self.Position(), n, smoothedTurnSpeed * dt);
    // The move has tilted the local vertical away from the plane's Up; the shortest rotation
    // between them levels the plane and keeps its heading.
    self.SetRotation(Quaternion::FromToRotation(self.Up(), n) * self.Rotation());

    if (GameObject* model = visual.Get()) {
        Transform& body = model->transform();
        const Vector3 angles = body.LocalEulerAngles();
        // Roll goes to the model alone, so the plane's own axes stay level for steering. The angle
        // version takes the short way round: from 350 to a target of 10 is 20 degrees, not 340.
        const float z =
            Mathf::SmoothDampAngle(angles.z, -h * maxZRotation, rollSmoothV, smoothRollTime, dt);
        body.SetLocalEulerAngles(Vector3(angles.x, 0.f, z));
    }
}

void PlaneController::Shoot() {
    const float now = Time::Now();
    if (!(now - lastShootTime > bulletCooldownTime)) {
        return;
    }
    ObjectPool& pool = ObjectPool::Current();
    const Quaternion rotation = transform().Rotation();
    for (int i = 0; i < numberOfBullets; ++i) {
        // Set inside the loop so that a volley of no bullets leaves the cooldown alone.
        lastShootTime = now;
        // A model lacking a gun point its record needs fires that bullet from the plane itself.
        const Transform* pivot = pivots[static_cast<std::size_t>(i)].Get();
        // Gun points only shift the start; all bullets of a volley share the plane's rotation and
        // fly parallel.
        pool.Spawn(*bulletTemplate, pivot != nullptr ? pivot->Position() : transform().Position(),
                   rotation);
    }
    PlaySound(shootClip(), true);
}

void PlaneController::ShootMissile() {
    const float now = Time::Now();
    if (now - lastMissileShootTime < missileCooldownTime) {
        return;
    }
    // The radar effect restarts on each attempt that passes the cooldown, whether or not a target
    // is found.
    if (ParticleSystem* radar = RadarFX.Get()) {
        radar->Stop(true);
        radar->Play();
    }

    const Vector3 position = transform().Position();
    // Bounds the search: at most kMaxMissileCandidates colliders are compared, and only the first
    // found entries are filled.
    std::array<Collider*, kMaxMissileCandidates> candidates{};
    const int found = PhysicsWorld::Current().OverlapSphereNonAlloc(position, detectRadius,
                                                                    candidates, enemyAIMask);
    Transform* target = nullptr;
    // Starting at the radius skips a collider that touches the sphere while its node lies outside.
    // With a radius of 30 and nodes at 31, 20 and 12, the one at 12 wins.
    float best = detectRadius;
    for (int i = 0; i < found; ++i) {
        Transform& node = candidates[static_cast<std::size_t>(i)]->transform();
        const float d = Vector3::Distance(position, node.Position());
        if (d < best) {
            target = &node;
            best = d;
        }
    }
    // Leaving here does not spend the cooldown, so the player can try again at once.
    if (target == nullptr) {
        return;
    }

    if (crossHairPlane != nullptr) {
        ObjectPool::Current().Spawn(*crossHairPlane, target->Position(), Quaternion::Identity(),
                                    target);
    }
    // The cooldown starts at lock-on, not when the missile appears after its delay.
    lastMissileShootTime = now;
    gameEvents->OnMissileShoot.Invoke();
    StartCoroutine(InstantiateMissile(Ref<Transform>(target)));
}

// Runs as a coroutine so that the missile leaves some time after lock-on. The target is held by
// reference because it may be destroyed during the wait; then no missile appears, though the
// cooldown is spent.
Routine PlaneController::InstantiateMissile(Ref<Transform> target) {
    co_await missileDelay;
    PlaySound(shootClip(), true);
    if (target.IsDestroyed()) {
        co_return;
    }
    // Read after the wait, so the missile starts from where the plane is now.
    const Vector3 position = transform().Position();
    const Vector3 toTarget = target->Position() - position;
    // Turning the nose by up to a full turn always lands on the target's direction.
    const Vector3 direction =
        Vector3::RotateTowards(transform().Forward(), toTarget, 2.f * Mathf::PI, 0.f);
    GameObject* missile = ObjectPool::Current().Spawn(*missileTemplate, position,
                                                      Quaternion::LookRotation(direction));
    PlaySound(missileShootClip, true);
    if (auto* homing = missile->GetComponent<Missile>()) {
        homing->SetTarget(target.Get(), true);
    }
}

void PlaneController::PlaySound(std::shared_ptr<AudioClip> clip, bool applyVariation) {
    // One random factor sets both volume and pitch, so a louder shot also sounds higher.
    const float v = applyVariation ? Random::Range(kSoundVariationMin, kSoundVariationMax) : 1.f;
    AudioSource* speaker = source.Get();
    if (speaker == nullptr) {
        return;
    }
    speaker->volume = v;
    speaker->pitch = v;
    speaker->PlayOneShot(std::move(clip));
}

const std::shared_ptr<AudioClip>& PlaneController::shootClip() const {
    return ExtensionMethods::RandomItem(shootAudioClips);
}

// Only reacts to a hit: currentHealth must already hold the new value, because listeners receive
// it as it stands.
void PlaneController::OnDamageRecieved() {
    if (GameObject* model = visual.Get()) {
        Tweens::PunchRotation(model->transform(), NoHeightChangeMultiplier * kHitShakeDegrees,
                              kHitShakeSeconds, kHitShakeVibrato, 1.f);
    }
    if (fxFireworkDamageEffect != nullptr) {
        ObjectPool::Current().Spawn(*fxFireworkDamageEffect, transform().Position(),
                                    Quaternion::Identity());
    }
    gameEvents->OnPlayerDamage.Invoke(maxHealth, currentHealth);
}

void PlaneController::OnHealthIncrease() {
    gameEvents->OnHealthIncrease.Invoke(currentHealth);
    if (fxHealEffect != nullptr) {
        ObjectPool::Current().Spawn(*fxHealEffect, transform().Position(), Quaternion::Identity());
    }
}

// Clears up before reporting: tweens stop, the model is hidden and a missile still waiting to
// launch is cancelled. ChangeState comes last because it runs the listeners before it returns, and
// they should find the plane already at rest.
void PlaneController::Death() {
    Tweens::Kill(transform());
    Tweens::Kill(gameObject());
    if (GameObject* model = visual.Get()) {
        Tweens::Kill(model->transform());
        Tweens::Kill(*model);
        model->SetActive(false);
    }
    StopAllCoroutines();
    GameManager::Instance->ChangeState(GameStates::GameEnded);
}

// Undoes the hiding done by Death; called on enable, on the menu and at a run's start, and does
// nothing without a model.
void PlaneController::ShowModel() {
    if (GameObject* model = visual.Get()) {
        model->SetActive(true);
    }
}

}  // namespace aero
