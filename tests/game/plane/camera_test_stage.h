#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/diag/log.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "game/screens/canvas_manager.h"
#include "scenes/camera_rig.h"
#include "scenes/layouts/screens.h"
#include "support/frame_clock.h"

namespace aero::test {

/// The game flow the cameras and on-screen controls react to: a real GameManager and screen
/// manager on a 60 fps clock, plus a stand-in player plane. The plane object stays inactive, so
/// none of its own hooks run and a test poses it (and sets its turn angle) by hand.
class CameraTestStage : public ::testing::Test {
  protected:
    CameraTestStage() {
        run().gameEvents = &events();
        GameObject* planeObject = engine.CreateObject("Plane");
        planeObject->SetActive(false);
        plane = planeObject->AddComponent<PlaneController>();

        auto* screens = engine.CreateObject("CanvasManager")->AddComponent<CanvasManager>();
        screens->canvasList = BuildScreens();
    }

    /// Creates the game manager (after whatever the test built) and lets everything start.
    void StartGame(Ref<MobileControls> mobileControls = nullptr) {
        GameObject* managerObject = engine.CreateObject("GameManager");
        managerObject->SetActive(false);
        manager = managerObject->AddComponent<GameManager>();
        manager->gameEvents = &events();
        manager->gameloopData = &run();
        manager->mobileControls = mobileControls;
        managerObject->SetActive(true);
        manager->activePlaneController = plane;
        clock.Frames(1);
    }

    // The manager switches the program-wide log off when it wakes; other tests expect it on.
    void TearDown() override { Log::SetEnabled(true); }

    void Change(GameStates state) {
        manager->ChangeState(state);
        clock.Frames(1);
    }

    GameEvents& events() { return engine.Asset<GameEvents>(); }
    GameloopData& run() { return engine.Asset<GameloopData>(); }

    Engine engine;
    FrameClock clock{engine};
    PlaneController* plane = nullptr;
    GameManager* manager = nullptr;
};

}  // namespace aero::test
