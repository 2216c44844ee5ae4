/*
 * Flies a plane over a sphere centred on the world origin, steered by the horizontal input.
 * OnEnable hooks up the game events and input actions and builds the model when a record is
 * present; SetPlaneData copies the record's figures into the fields used in flight. Game state
 * changes switch the input on and off, and Update moves the plane only during GameStarted. The
 * controller's own transform carries position and heading, while the model below it carries only
 * the bank.
 */
#include "plane/plane_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_events.h"
#include "core/game_manager.h"
#include "plane/plane_data.h"
#include "plane/plane_input_actions.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/object_template.h"
#include "platform/core/transform.h"
#include "platform/input/input_action.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/render/particle_system.h"
#include "platform/time/time.h"

namespace aero {

PlaneController* PlaneController::Instance = nullptr;

PlaneController::PlaneController() = default;
PlaneController::~PlaneController() = default;

float PlaneController::FlightSpeed(float recordSpeed) {
    return (recordSpeed - 199.f) / 7.29f * 0.15f + 30.f;
}

void PlaneController::Awake() {
    Instance = this;
    // OnEnable and OnDisable use the actions without a null check, so they have to exist before
    // either runs.
    inputActions = std::make_unique<PlaneInputActions>();
}

void PlaneController::OnEnable() {
    if (GameManager::Instance != nullptr) {
        GameManager::Instance->activePlaneController = this;
    }
    // Never taken off: a listener whose plane is gone is skipped by the channel.
    gameEvents->OnGameStateChange.AddListener(this, &PlaneController::HandleGameStateChange);

    source = gameObject().GetComponent<AudioSource>();
    missileDelay = WaitSeconds{missileLaunchWaitTime};

    // A plane may be enabled without a record. InstantiateNewPlane must then supply one before
    // GameStarted, because SetPlaneData reads `data`.
    if (data != nullptr) {
        InstantiateNewPlane(*data);
    }

    planeForwardVelocity = minForwardSpeed;
    // The first missile is ready one missile cooldown from now.
    lastMissileShootTime = Time::Now();
    ShowModel();

    // Added on every enable and never removed: input is cut by disabling the set.
    ControllerActions controller = inputActions->Controller();
    controller.Horizontal().performed.Add(*this, [this](const InputActionCallbackContext& context) {
        HandleHorizontalInput(context);
    });
    controller.Fire().performed.Add(*this, [this](const InputActionCallbackContext&) { Shoot(); });
    controller.MissileFire().performed.Add(
        *this, [this](const InputActionCallbackContext&) { ShootMissile(); });
    controller.ForwardThrust().started.Add(
        *this, [this](const InputActionCallbackContext&) { isThrustingForward = true; });
    controller.ForwardThrust().canceled.Add(
        *this, [this](const InputActionCallbackContext&) { isThrustingForward = false; });
    // The flag starts out true without a press, and the first release of ForwardThrust clears it.
    isThrustingForward = true;
}

void PlaneController::OnDisable() {
    // OnEnable does not switch the set back on; in this class only a change to GameStarted does.
    inputActions->Disable();
}

void PlaneController::OnDestroy() {
    // Another plane's Awake may have taken the place since, and its entry must survive this one's
    // end.
    if (Instance == this) {
        Instance = nullptr;
    }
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
        // Needed for a record without a model, which would otherwise leave `visual` referring to
        // the old one.
        visual.Reset();
    }
    data = &record;
    if (record.visualModel != nullptr) {
        visual = gameObject().GetEngine().Instantiate(*record.visualModel, &transform());
    }
    // Has to follow the instantiation, because the gun points are looked up in the new model.
    SetPlaneData();
}

// Also runs at every GameStarted, so each run begins with full health and freshly found gun
// points.
void PlaneController::SetPlaneData() {
    maxForwardSpeed = FlightSpeed(data->maxForwardSpeed);
    maxHealth = data->maxHealth;
    currentHealth = data->maxHealth;
    yRotationSpeed = data->yRotationSpeed;
    acceleration = data->accelaration;
    decelaration = data->decelaration;
    bulletCooldownTime = data->bulletCooldownTime;
    missileCooldownTime = data->missileCooldownTime;

    numberOfBullets = data->numberOfBulletFired;
    // One slot per gun, with a negative count taken as zero. The slots start empty and stay so
    // when there is no model to search.
    pivots.assign(static_cast<std::size_t>(std::max(numberOfBullets, 0)), Ref<Transform>());
    if (numberOfBullets == 1) {
        // A single gun fires from the plane itself, so the model needs no gun point.
        pivots[0] = &transform();
        return;
    }
    GameObject* model = visual.Get();
    for (int i = 0; i < numberOfBullets && model != nullptr; ++i) {
        // The names count from 1, so a record with three guns looks for Pivot1, Pivot2 and Pivot3.
        pivots[static_cast<std::size_t>(i)] =
            model->transform().Find("Pivot" + std::to_string(i + 1));
    }
}

void PlaneController::HandleGameStateChange(GameStates state) {
    switch (state) {
        case GameStates::MainMenu:
            inputActions->Disable();
            // This is the centre of the sphere, not its surface; the first movement step of the
            // next run takes the plane out to flying height.
            transform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
            if (GameObject* model = visual.Get()) {
                // The model is reset separately because PlaneMovement banks it on its own; this
                // clears a bank left from the last run.
                model->transform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
            }
            ShowModel();
            break;
        case GameStates::GameStarted:
            inputActions->Enable();
            ShowModel();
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

void PlaneController::PlaneMovement() {
    const float h = horizontalInputValue;
    const float dt = Time::DeltaTime();
    Transform& self = transform();

    // The sign is dropped, so steering either way gains speed: an input of -0.5 accelerates, while
    // 0.1 falls below 0.25 and slows the plane towards `minForwardSpeed`.
    vertical = std::fabs(h);
    const float a = vertical < 0.25f ? -decelaration : acceleration;
    planeForwardVelocity =
        Mathf::Clamp(planeForwardVelocity + a * dt, minForwardSpeed, maxForwardSpeed);

    // The step runs straight along the nose and is then pulled back to the sphere by rescaling the
    // direction from the origin. At a distance of 100, a step of 0.6 ends about 100.002 out and
    // returns to 100. From the centre, where MainMenu leaves the plane, any non-zero step gives n
    // = forward, so the plane comes out on that side. `n` is also the new local vertical.
    const Vector3 p = self.Position() + self.Forward() * planeForwardVelocity * dt;
    const Vector3 n = p.Normalized();
    self.SetPosition(n * (worldRadius + flyHeight));

    // `turnSmoothV`, like `rollSmoothV` below, carries the smoothing velocity from frame to frame,
    // so it must not be reset between calls.
    smoothedTurnSpeed =
        Mathf::SmoothDamp(smoothedTurnSpeed, h * yRotationSpeed, turnSmoothV, turnSmoothTime, dt);
    totalTurnAngle += smoothedTurnSpeed * dt;

    // A positive angle about the local vertical turns the nose to the right.
    self.RotateAround(self.Position(), n, smoothedTurnSpeed * dt);
    // After the move the plane's up still belongs to the old position. The smallest rotation from
    // it to `n` levels the plane without undoing the turn; without it the nose would drift off the
    // tangent of the sphere.
    self.SetRotation(Quaternion::FromToRotation(self.Up(), n) * self.Rotation());

    if (GameObject* model = visual.Get()) {
        Transform& body = model->transform();
        const Vector3 angles = body.LocalEulerAngles();
        // Full right input aims for -maxZRotation. The angle version of the smoothing takes the
        // short way round, so a bank read as 350 degrees passes through 360 to reach 10 instead of
        // swinging back through 180.
        const float z =
            Mathf::SmoothDampAngle(angles.z, -h * maxZRotation, rollSmoothV, smoothRollTime, dt);
        // Zero about y keeps the model's nose in line with the controller, which alone holds the
        // heading.
        body.SetLocalEulerAngles(Vector3(angles.x, 0.f, z));
    }
}

void PlaneController::Shoot() {
    // The guns come with the weapons; until then a press fires nothing.
}

void PlaneController::ShootMissile() {
    // The launcher comes with the weapons; until then a press launches nothing.
}

void PlaneController::ShowModel() {
    if (GameObject* model = visual.Get()) {
        model->SetActive(true);
    }
}

}  // namespace aero
