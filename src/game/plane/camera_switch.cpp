#include "game/plane/camera_switch.h"

#include "engine/camera/impulse_source.h"
#include "engine/core/game_object.h"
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
            mainCamera->gameObject().SetActive(true);
            stageCamera->SetActive(false);
            PlaneController* active = GameManager::Instance
                                          ? GameManager::Instance->activePlaneController.Get()
                                          : nullptr;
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

void CameraSwitch::DamageShakeCamera(int, int) {
    if (ImpulseSource* source = impulseSource.Get()) {
        source->GenerateImpulse();
    }
}

void CameraSwitch::MissileShootShakeCamera() {
    if (ImpulseSource* source = impulseSource.Get()) {
        source->GenerateImpulse(kMissileShakeMultiplier);
    }
}

}  // namespace aero
