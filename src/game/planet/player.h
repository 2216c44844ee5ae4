#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace aero::PlanetGeneration {

/// A viewing rig for the planet: flies at constant speed on the shell of radius
/// worldRadius + flyHeight about the origin, turns under the horizontal axis, banks its model
/// into the turn, and carries a camera hovering above it looking down. Every field is scene data.
class Player : public Behaviour {
  public:
    Ref<Transform> player;
    Ref<Transform> model;
    Ref<Transform> cam;
    float distanceAbove = 0;
    float speed = 0;
    float worldRadius = 0;
    float flyHeight = 0;
    /// Degrees per second at full input.
    float turnSpeed = 0;
    float turnSmoothTime = 0;
    /// Degrees of bank at full input.
    float rollAngle = 0;
    float rollSmoothV = 0;
    float smoothRollTime = 0;
    float turnSmoothV = 0;
    float smoothedTurnSpeed = 0;
    float totalTurnAngle = 0;
    Ref<Transform> target;

    /// Moves player forward and back onto the shell (the rig step's first move).
    void PlaceOnShell(float deltaTime);

  protected:
    void Start() override;
    void Update() override;

  private:
    void UpdatePlayer(float deltaTime);
    void UpdateCamera();
};

/// The keyboard's and gamepad's plain horizontal axis, −1 (left: A, left arrow, stick left) to
/// 1 (right: D, right arrow, stick right).
float HorizontalAxis();

}  // namespace aero::PlanetGeneration
