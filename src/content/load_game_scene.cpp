#include "content/load_game_scene.h"

#include "content/camera_rig.h"
#include "content/game_data.h"
#include "content/plane_models.h"
#include "content/screens.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/gameloop_data.h"
#include "plane/mobile_controls.h"
#include "plane/plane_data_list.h"
#include "platform/core/engine.h"
#include "ui/canvas_manager.h"

namespace aero {
namespace {

/// The plane list is a shared asset: read from its file once, kept across scene reloads.
const PlaneDataList& Planes(Engine& engine) {
    auto& planes = engine.Asset<PlaneDataList>();
    if (planes.list.empty()) {
        planes = PlaneModels::LoadPlanes(GameDataFile("planes.json"));
    }
    return planes;
}

}  // namespace

void BuildLoadGameScene(Scene&) {
    Engine& engine = Engine::Current();
    auto& events = engine.Asset<GameEvents>();
    auto& run = engine.Asset<GameloopData>();
    run.gameEvents = &events;
    const PlaneDataList& planes = Planes(engine);

    auto* canvasManager = GameObject::Create("CanvasManager")->AddComponent<CanvasManager>();
    canvasManager->canvasList = BuildScreens();

    auto* gameManager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gameManager->gameEvents = &events;
    gameManager->gameloopData = &run;
    gameManager->mobileControls = BuildMobileControls(events);

    // After the manager: the plane registers itself with it when it becomes active.
    BuildPlayerPlane(events, planes);
    BuildCameraRig(events);
}

}  // namespace aero
