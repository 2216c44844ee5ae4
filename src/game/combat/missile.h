#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/math/vector3.h"

namespace aero {

class Collider;
class Rigidbody;
class Transform;

/// The homing missile. A launcher spawns it from the pool and at once calls SetTarget; from then
/// on, every physics step, it flies at constant speed along its nose and turns (at a limited
/// rate) towards a point ahead of its target, with a sideways weave that fades as it closes in.
/// It grows in over its first second, shrinks from one second before its end, and damages the
/// first object with health whose collider enters its trigger. Friend and foe are told apart only
/// by the layers of the template and the target.
///
/// A flight ends when the pool takes it back: on a hit, after destroyTime seconds, or when the
/// missile is destroyed with its scene. While an enemy's missile (isPlayer false) flies, it counts
/// in TotalMissleCount.
class Missile : public Behaviour {
  public:
    /// Enemy missiles in flight, across every engine; read by enemy planes to cap launches.
    static inline std::int32_t TotalMissleCount = 0;

    std::int32_t destroyTime = 10;  // seconds of one flight; a launcher may set it per flight
    std::int32_t hitDamage = 20;
    Rigidbody* rb = nullptr;  // the missile's own body
    Ref<Transform> target;
    float _speed = 45.f;                // units per second along the nose
    float _rotateSpeed = 95.f;          // turn-rate limit, degrees per second
    float _maxDistancePredict = 100.f;  // prediction and weave at full strength from here on
    float _minDistancePredict = 5.f;    // and off from here in
    float _maxTimePrediction = 5.f;     // look-ahead at full strength, seconds
    Vector3 _standardPrediction;        // aim point of the latest step
    Vector3 _deviatedPrediction;        // the same with the weave added
    float _deviationAmount = 50.f;      // weave amplitude at full strength, units
    float _deviationSpeed = 2.f;        // weave angular frequency, radians per second
    bool isPlayer = false;              // set by SetTarget

    /// Launches the flight of this spawn (only the first call of a spawn launches).
    void SetTarget(Transform* target, bool isPlayer);
    /// As above, first setting destroyTime, _speed and _rotateSpeed; they stay on the instance
    /// for its later flights.
    void SetTarget(Transform* target, bool isPlayer, int destroyTime, float speed, float rotSpeed);

  protected:
    void Awake() override;
    /// Guidance; a missing target leaves the body as it is.
    void FixedUpdate() override;
    /// A collider without health lets the missile fly on.
    void OnTriggerEnter(Collider& other) override;
    void OnDespawned() override;
    void OnDestroy() override;

  private:
    void Launch();
    Routine ShrinkAway();
    /// Takes an enemy's missile out of the count, once per flight.
    void LeaveCount();

    std::optional<std::uint32_t> launchedLife_;
    bool counted_ = false;
};

}  // namespace aero
