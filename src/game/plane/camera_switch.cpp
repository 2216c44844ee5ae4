/*
 * Switches between the menu view and the follow view as the game state changes, and turns damage
 * and missile events into camera shakes. Start subscribes to the events and sets the menu view;
 * HandleStateChange then toggles the two camera objects and hands the follow camera its plane.
 * When a run starts from the menu view, the switch is a cut covered by a fading veil.
 */
#include "game/plane/camera_switch.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/impulse_source.h"
#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/flow/game_events.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_camera.h"
#include "game/plane/plane_controller.h"

namespace aero {
namespace {

constexpr float kMissileShakeMultiplier = 1.5f;

}  // namespace

void CameraSwitch::Start() {
    impulseSource = gameObject().GetComponent<ImpulseSource>();
    gameEvents->OnGameStateChange.AddListener(this, &CameraSwitch::HandleStateChange);
    gameEvents->OnPlayerDamage.AddListener(this, &CameraSwitch::DamageShakeCamera);
    gameEvents->OnMissileShoot.AddListener(this, &CameraSwitch::MissileShootShakeCamera);
    stageCamera->SetActive(true);
    mainCamera->gameObject().SetActive(false);
}

void CameraSwitch::HandleStateChange(GameStates state) {
    switch (state) {
        case GameStates::GameStarted: {
            // A run started from the end screen keeps the follow camera live: nothing switches.
            if (!mainCamera->gameObject().ActiveSelf()) {
                // Requested before the cameras are toggled below, so that it applies to this
                // switch.
                CameraBrain::Current().CutNextSwitch();
                ShowCutVeil();
            }
            mainCamera->gameObject().SetActive(true);
            stageCamera->SetActive(false);
            PlaneController* active = GameManager::Instance
                                          ? GameManager::Instance->activePlaneController.Get()
                                          : nullptr;
            // Looked up again for each run. With no active plane the target is cleared, and
            // PlaneCamera then stays where it is.
            mainCamera->plane = active ? &active->transform() : nullptr;
            break;
        }
        case GameStates::MainMenu:
            stageCamera->SetActive(true);
            mainCamera->gameObject().SetActive(false);
            break;
        case GameStates::GameEnded:  // the follow camera stays where the plane died
        case GameStates::None:
            break;
    }
}

void CameraSwitch::ShowCutVeil() {
    Image* veil = cutVeil.Get();
    if (veil == nullptr) {
        return;
    }
    // An earlier fade still running would keep lowering the alpha and hide the new veil when it
    // completed.
    Tweens::Kill(*veil);
    veil->gameObject().SetActive(true);
    // Set at once, so the view is covered without waiting for the tween's first step.
    veil->color = veil->color.WithAlpha(cutVeilAlpha);
    const Ref<Image> ref = veil;
    Tweens::Float(veil, cutVeilAlpha, 0.f, cutVeilSeconds, [ref](float alpha) {
        if (Image* image = ref.Get()) {
            image->color = image->color.WithAlpha(alpha);
        }
    }).OnComplete([ref] {
        if (Image* image = ref.Get()) {
            image->gameObject().SetActive(false);
        }
    });
}

void CameraSwitch::DamageShakeCamera(int, int) {
    if (ImpulseSource* source = impulseSource.Get()) {
        source->GenerateImpulse();
    }
}

void CameraSwitch::MissileShootShakeCamera() {
    // A launch shakes at 1.5 times the strength argument, while a hit uses the source's default.
    if (ImpulseSource* source = impulseSource.Get()) {
        source->GenerateImpulse(kMissileShakeMultiplier);
    }
}

}  // namespace aero
