/*
 * Flies one pooled enemy plane over a spherical world from spawn to death. OnSpawn resets the
 * state and starts three coroutines that keep restarting themselves, for the throttle input, the
 * guns and the missiles, while Update moves the plane and turns it towards the player each frame.
 * Death may leave a heart, updates the roster, tells the listeners and returns the plane to the
 * pool; OnDespawn stops the coroutines. Because the object is used again, whatever one life
 * changes has to be reset in OnSpawn or OnDespawn.
 */
#include "game/combat/ai_plane_controller.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/pool/object_pool.h"
#include "engine/random/random.h"
#include "engine/render/trail_renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/combat/enemy_roster.h"
#include "game/combat/missile.h"
#include "game/combat/player_target.h"
#include "game/flow/extension_methods.h"
#include "game/flow/game_events.h"
#include "game/manager/game_manager.h"

namespace aero {

AIPlaneController::AIPlaneController() = default;
AIPlaneController::~AIPlaneController() = default;

void AIPlaneController::OnSpawn() {
    source = gameObject().GetComponent<AudioSource>();
    trailRenderer = gameObject().GetComponentInChildren<TrailRenderer>(true);
    if (TrailRenderer* trail = trailRenderer.Get()) {
        // A pooled plane jumps from its old place to the new one, and an active trail would draw a
        // streak between them. PlaneMovement switches it on again.
        trail->emitting = false;
        trail->Clear();
    }
    isSpawned = false;

    EnemyRoster* roster = EnemyRoster::Instance;
    if (roster != nullptr) {
        // Death takes the plane off this list and lowers the EnemyCount raised below.
        roster->activeEnemiesList.emplace_back(&gameObject());
    }

    planeForwardVelocity = maxForwardSpeed;
    if (PlayerTarget* player = PlayerTarget::Instance) {
        target = &player->Health().transform();
        _worldRadius = player->WorldRadius();
        _flyHeight = player->FlyHeight();
    } else {
        // Drops the target of an earlier life. Without one, PlaneMovement steers with an input of
        // 0.
        target.Reset();
    }

    // The template's values, kept from the first life: every life draws from them, so a re-used
    // plane's cycles keep the template's length however often the pool hands it out.
    if (!cycleBases_) {
        cycleBases_ = CycleBases{lookAtTragetTime, shootCooldown, missileCooldown};
    }
    lookAtTragetTime = Random::Range(cycleBases_->lookAt, cycleBases_->lookAt + 2.f);
    // With a template cooldown of 2, this life waits between 2 and 4 seconds per shot. Missiles
    // wait 1 to 1.2 times their base, and the look-at cycle up to 2 seconds longer than its own.
    shootCooldown = Random::Range(cycleBases_->shoot, 2.f * cycleBases_->shoot);
    missileCooldown = Random::Range(cycleBases_->missile, 1.2f * cycleBases_->missile);

    if (roster != nullptr) {
        ++roster->EnemyCount;
    }
    isDead = false;
    currentHealth = maxHealth;

    // Built after the draws above, since each wait takes its length now; later changes to the
    // fields do not reach it.
    shootWaitTime = WaitSeconds{shootCooldown};
    missileWaitTime = WaitSeconds{missileCooldown};
    lookAtWaitTime = WaitSeconds{lookAtTragetTime};
    deathWaitTime = WaitSeconds{0.5f};

    StartCoroutine(LookAtTarget());
    StartCoroutine(LaunchMissile());
    StartCoroutine(Shoot());
    isSpawned = true;
}

void AIPlaneController::OnDespawn() {
    // Without this, loops of the old life could go on beside those the next OnSpawn starts, and
    // the plane would fire too often.
    StopAllCoroutines();
    DespawnAttachedEffects();
    if (TrailRenderer* trail = trailRenderer.Get()) {
        trail->emitting = false;
        trail->Clear();
    }
    isSpawned = false;
    // OnDeathTrail counts this up to numberOfCoinsOnDeath, so the next life has to start from 0.
    coinsInstantiated = 0;
}

void AIPlaneController::DespawnAttachedEffects() {
    ObjectPool& pool = ObjectPool::Current();
    // Taken first: each despawn takes the effect out from under the plane.
    std::vector<GameObject*> attached;
    for (Transform* child : transform().Children()) {
        // Only children that the pool handed out are collected; the plane's other children stay
        // attached.
        if (pool.IsSpawned(child->gameObject())) {
            attached.push_back(&child->gameObject());
        }
    }
    for (GameObject* effect : attached) {
        pool.Despawn(*effect);
    }
}

void AIPlaneController::Update() {
    if (isSpawned) {
        PlaneMovement();
    }
}

void AIPlaneController::PlaneMovement() {
    const float t = Time::DeltaTime();
    Transform& self = transform();

    _vertical = verticalInput;
    _horizontalInputValue = 0.f;
    if (const Transform* player = target.Get()) {
        const Vector3 d = (player->Position() - self.Position()).Normalized();
        // The dot product of two unit vectors gives the steering input: 1 with the player straight
        // to the right, -1 to the left, 0 dead ahead.
        _horizontalInputValue = Vector3::Dot(d, self.Right());
    }

    if (planeForwardVelocity < maxForwardSpeed) {
        planeForwardVelocity += t * acceleration * _vertical;
    }

    const Vector3 candidate = self.Position() + self.Forward() * planeForwardVelocity * t;
    const Vector3 u = candidate.Normalized();
    // A straight step leaves the sphere, so the position is scaled back to flight height, measured
    // from the origin as the world's centre. With a radius of 100 and a height of 10, a candidate
    // of length 110.2 returns to 110.
    self.SetPosition(u * (_worldRadius + _flyHeight));

    // An input of 0.5 with a yRotationSpeed of 60 aims at a turn rate of 30, approached gradually.
    // _turnSmoothV carries the smoothing from frame to frame and must not be reset in between.
    _smoothedTurnSpeed =
        Mathf::SmoothDamp(_smoothedTurnSpeed, _horizontalInputValue * yRotationSpeed, _turnSmoothV,
                          turnSmoothTime, t);
    // A positive angle about the local vertical turns the nose to the right.
    self.RotateAround(self.Position(), u, _smoothedTurnSpeed * t);
    // After the move the old up axis no longer points away from the world's centre. The rotation
    // from it to u levels the plane again, and stands on the left because it is in world space.
    self.SetRotation(Quaternion::FromToRotation(self.Up(), u) * self.Rotation());

    if (GameObject* model = visual.Get()) {
        Transform& body = model->transform();
        const Vector3 angles = body.LocalEulerAngles();
        // The roll goes on the model only, so the axes used for steering stay level. Full right
        // input aims at -maxZRotation, and the angle version goes the short way round, from 350 to
        // 10 through 0.
        const float z = Mathf::SmoothDampAngle(angles.z, -(_horizontalInputValue * maxZRotation),
                                               _rollSmoothV, _smoothRollTime, t);
        body.SetLocalEulerAngles(Vector3(angles.x, 0.f, z));
    }

    // The first step of a life has put the plane on the flight sphere: the wake may start here.
    if (TrailRenderer* trail = trailRenderer.Get(); trail != nullptr && !trail->emitting) {
        trail->emitting = true;
    }
}

Routine AIPlaneController::LookAtTarget() {
    // This life's wait stays the one fixed at spawn, and the next spawn draws from the template's
    // value; the wander is still drawn so that the run's random sequence keeps its shape.
    lookAtTragetTime = Random::Range(lookAtTragetTime - 1.f, lookAtTragetTime + 1.f);
    co_await lookAtWaitTime;
    // Without a target the distance is infinite, so the higher range is drawn.
    verticalInput = DistanceToTarget() > distanceToShootFrom ? Random::Range(1.2f, 1.5f)
                                                             : Random::Range(0.5f, 1.0f);
    // Each cycle starts the next as a new coroutine, so the chain runs until StopAllCoroutines.
    StartCoroutine(LookAtTarget());
}

Routine AIPlaneController::Shoot() {
    co_await shootWaitTime;
    if (CanFire()) {
        FireBullet(transform().Position());
    }
    StartCoroutine(Shoot());
}

Routine AIPlaneController::LaunchMissile() {
    co_await missileWaitTime;
    // A launch that fails the test is skipped, not postponed: the next try comes after another
    // full wait.
    if (CanFire() && Missile::TotalMissleCount <= kMaxMissilesInFlight &&
        missileTemplate != nullptr) {
        PlayWithVariation(missileLaunchClip);
        GameObject* missile = ObjectPool::Current().Spawn(*missileTemplate, transform().Position(),
                                                          transform().Rotation());
        if (auto* homing = missile->GetComponent<Missile>()) {
            homing->SetTarget(target.Get(), false);
        }
    }
    StartCoroutine(LaunchMissile());
}

bool AIPlaneController::CanFire() const {
    return !isDead || DistanceToTarget() < distanceToShootFrom;
}

float AIPlaneController::DistanceToTarget() const {
    // Infinity for a missing target makes a "farther than" test pass and a "closer than" test
    // fail, so callers need no null check.
    const Transform* player = target.Get();
    return player != nullptr ? Vector3::Distance(transform().Position(), player->Position())
                             : Mathf::Infinity;
}

void AIPlaneController::FireBullet(Vector3 position) {
    PlayWithVariation(ExtensionMethods::RandomItem(shootAudioClips));
    if (bulletTemplate != nullptr) {
        ObjectPool::Current().Spawn(*bulletTemplate, position, transform().Rotation());
    }
}

void AIPlaneController::PlayWithVariation(std::shared_ptr<AudioClip> clip) {
    // One value serves as both volume and pitch. It is drawn before the null checks, so a plane
    // without sound uses up the same random numbers as one with it.
    const float v = Random::Range(kSoundVariationMin, kSoundVariationMax);
    AudioSource* speaker = source.Get();
    if (speaker == nullptr || clip == nullptr) {
        return;
    }
    speaker->volume = v;
    speaker->pitch = v;
    speaker->PlayOneShot(std::move(clip));
}

Quaternion AIPlaneController::Facing() const {
    return Quaternion::LookRotation(transform().Forward(), transform().Up());
}

void AIPlaneController::OnDamageRecieved() {
    if (GameObject* model = visual.Get()) {
        // Only the model is shaken, so the hit does not change the flight direction.
        Tweens::PunchRotation(model->transform(), NoHeightChangeMultiplier * kHitPunchDegrees,
                              kHitPunchSeconds, 10, 1.f);
    }
    if (fxFireworkDamageEffect != nullptr) {
        ObjectPool::Current().Spawn(*fxFireworkDamageEffect, transform().Position(), Facing());
    }
}

Routine AIPlaneController::OnDeathTrail() {
    co_await deathWaitTime;
    // Drops one coin per wait: with numberOfCoinsOnDeath at 3 and the 0.5 second wait, coins come
    // after about 0.5, 1 and 1.5 seconds, and the fourth run ends the chain. The count rises even
    // when there is no coin template, so the chain still ends.
    if (coinsInstantiated != numberOfCoinsOnDeath) {
        const GameManager* manager = GameManager::Instance;
        if (manager != nullptr && manager->coinTemplate != nullptr) {
            ObjectPool::Current().Spawn(*manager->coinTemplate, transform().Position(), Facing());
        }
        ++coinsInstantiated;
        StartCoroutine(OnDeathTrail());
    }
}

void AIPlaneController::Death() {
    // Tweens are ended before the plane returns to the pool, where one still running could turn
    // the object in its next life.
    Tweens::Kill(transform());
    Tweens::Kill(gameObject());
    if (GameObject* model = visual.Get()) {
        Tweens::Kill(model->transform());
        Tweens::Kill(*model);
    }

    PlayerTarget* player = PlayerTarget::Instance;
    const Alive* health = player != nullptr ? &player->Health() : nullptr;
    // A player at half health or less is sure of a heart: with a maximum of 100, that is 50 and
    // below. Otherwise chance decides, and only then is a random number drawn. No player counts as
    // not wounded.
    const bool wounded = health != nullptr && health->currentHealth <= health->maxHealth / 2;
    if ((wounded || Random::Value() > kHeartChanceThreshold) && heartTemplate != nullptr) {
        ObjectPool::Current().Spawn(*heartTemplate, transform().Position(), Facing());
    }

    EnemyRoster* roster = EnemyRoster::Instance;
    if (roster != nullptr) {
        // The figures change before OnEnemyDeath is raised, so its listeners read counts that
        // include this death. The plane itself is still on activeEnemiesList at that point.
        --roster->EnemyCount;
        roster->SetEnemyKilled(roster->EnemyKilled() + 1);
    }
    if (gameEvents != nullptr) {
        gameEvents->OnEnemyDeath.Invoke();
    }
    if (roster != nullptr) {
        EnemyRoster::Unlist(roster->activeEnemiesList, gameObject());
    }
    // Comes last, because the steps above still need the plane's position, rotation and place in
    // the roster.
    ObjectPool::Current().Despawn(gameObject());
}

}  // namespace aero
