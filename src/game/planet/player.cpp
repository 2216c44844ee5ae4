/*
 * Flies a rig over a sphere centred on the origin and hangs a camera above it. Each frame moves
 * the rig, turns it, banks the model and only then places the camera, so the camera sees this
 * frame's position. The smoothed speeds and the total turn are kept in fields from one frame to
 * the next.
 */
#include "game/planet/player.h"

#include <algorithm>
#include <cmath>

#include "engine/input/gamepad.h"
#include "engine/input/input_system.h"
#include "engine/input/keyboard.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/time/time.h"

namespace aero::PlanetGeneration {

float HorizontalAxis() {
    const InputSystem& input = InputSystem::Current();
    const Keyboard& keys = input.GetKeyboard();
    float axis = 0;
    if (keys.GetControl("a").IsPressed() || keys.GetControl("leftArrow").IsPressed()) {
        axis -= 1;
    }
    if (keys.GetControl("d").IsPressed() || keys.GetControl("rightArrow").IsPressed()) {
        axis += 1;
    }
    axis += input.GetGamepad().GetControl("leftStick/x").ReadFloat();
    // Keys and stick add up, so D with the stick fully right gives 2 and is cut to 1; A and D
    // together cancel out.
    return std::clamp(axis, -1.0f, 1.0f);
}

void Player::Start() {
    target = player;
}

void Player::Update() {
    const float deltaTime = Time::DeltaTime();
    UpdatePlayer(deltaTime);
    UpdateCamera();
}

void Player::PlaceOnShell(float deltaTime) {
    Transform& rig = *player.Get();
    const Vector3 p = rig.Position() + rig.Forward() * speed * deltaTime;
    // The straight step leaves the shell slightly, so the point is scaled back to its radius. With
    // radius 11, a step of 1 from (0, 11, 0) along z reaches (0, 11, 1), which becomes about (0,
    // 10.96, 1.00).
    rig.SetPosition(p.Normalized() * (worldRadius + flyHeight));
}

void Player::UpdatePlayer(float deltaTime) {
    Transform& rig = *player.Get();
    PlaceOnShell(deltaTime);
    const Vector3 n = rig.Position().Normalized();
    const float h = HorizontalAxis();
    smoothedTurnSpeed =
        Mathf::SmoothDamp(smoothedTurnSpeed, h * turnSpeed, turnSmoothV, turnSmoothTime, deltaTime);
    totalTurnAngle += smoothedTurnSpeed * deltaTime;
    rig.RotateAround(rig.Position(), n, smoothedTurnSpeed * deltaTime);
    // Moving over the sphere changes the outward direction, so the rig is tilted until its up
    // matches it again.
    rig.SetRotation(Quaternion::FromToRotation(rig.Up(), n) * rig.Rotation());

    if (Transform* body = model.Get()) {
        const Vector3 angles = body->LocalEulerAngles();
        const float roll =
            Mathf::SmoothDampAngle(angles.z, h * rollAngle, rollSmoothV, smoothRollTime, deltaTime);
        body->SetLocalEulerAngles({angles.x, angles.y, roll});
    }
}

void Player::UpdateCamera() {
    Transform* camera = cam.Get();
    const Transform* followed = target.Get();
    if (!camera || !followed) {
        return;
    }
    const Vector3 at = followed->Position();
    camera->SetPosition(at + at.Normalized() * distanceAbove);
    // The view runs straight down, so the rig's forward serves as the up direction; the outward
    // direction would be parallel to the view.
    camera->LookAt(at, followed->Forward());
    const Vector3 position = camera->Position();
    // Takes the accumulated turn back out, so the rig is seen turning instead of the ground.
    camera->RotateAround(position, position.Normalized(), -totalTurnAngle);
}

}  // namespace aero::PlanetGeneration
