#include "scenes/load_game_scene.h"

#include <vector>

#include "assets/seascape/world_scenery.h"
#include "assets/soundbank/sound_bank.h"
#include "engine/core/engine.h"
#include "game/backend/backend_assets.h"
#include "game/backend/backend_manager.h"
#include "game/controls/mobile_controls.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/canvas_manager.h"
#include "scenes/camera_rig.h"
#include "scenes/config/game_data.h"
#include "scenes/config/game_layers.h"
#include "scenes/enemy_spawner.h"
#include "scenes/gem_store.h"
#include "scenes/layouts/goal_ui.h"
#include "scenes/layouts/overlays.h"
#include "scenes/layouts/screens.h"
#include "scenes/rewarded_ads.h"
#include "scenes/scenery/island_field.h"
#include "scenes/scenery/sea_scenery.h"
#include "scenes/sound_players.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/plane_models.h"

namespace aero {
namespace {

/// The plane list is a shared asset: read from its file once, kept across scene reloads.
const PlaneDataList& Planes(Engine& engine) {
    auto& planes = engine.Asset<PlaneDataList>();
    if (planes.list.empty()) {
        planes = PlaneModels::LoadPlanes(GameDataFile("planes.json"));
        // Ranked at load, so whatever walks the ranking (the catalog export) sees every plane.
        planes.orderPlaneData();
    }
    return planes;
}

/// First to wake and start (its execution order), so it logs in before the rest looks for it.
void BuildBackendManager(GameEvents& events, BackendAssets& backend) {
    auto* manager = GameObject::Create("BackendManager")->AddComponent<BackendManager>();
    manager->gameEvents = &events;
    manager->backendData = &backend.backendData;
    manager->shop = &backend.shop;
    manager->inventory = &backend.inventory;
}

}  // namespace

void BuildLoadGameScene(Scene&) {
    Engine& engine = Engine::Current();
    auto& events = engine.Asset<GameEvents>();
    auto& run = engine.Asset<GameloopData>();
    run.gameEvents = &events;
    const PlaneDataList& planes = Planes(engine);
    GameLayers::Configure();
    BuildBackendManager(events, engine.Asset<BackendAssets>());
    BuildAdsManager(engine);

    auto* canvasManager = GameObject::Create("CanvasManager")->AddComponent<CanvasManager>();
    const std::vector<View>& screens = canvasManager->canvasList = BuildScreens();
    // Before the screens' own content, which is drawn, and so hit, after it: the settings panel
    // opens over the goal panel.
    BuildGoalUI(ScreenRoot(screens, CanvasID::STARTMENU), ScreenRoot(screens, CanvasID::ENDSCREEN),
                events, run, GameGoals());
    FillScreens(screens, ScreenAssets{events, run, engine.Asset<BackendAssets>(), planes});
    // Over every screen; the fly-ins start from the end screen's values.
    BuildOverlays(events, engine.Asset<BackendAssets>().backendData,
                  ScreenRoot(screens, CanvasID::ENDSCREEN));

    auto* gameManager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gameManager->gameEvents = &events;
    gameManager->gameloopData = &run;
    gameManager->mobileControls = BuildMobileControls(events);
    gameManager->coinTemplate = &EnemyTemplates::Coin();
    BuildEnemyManager(events, run);
    BuildIAPManager(ScreenRoot(screens, CanvasID::COINGEMSHOP));

    // After the manager: the plane registers itself with it when it becomes active.
    PlaneController* plane = BuildPlayerPlane(events, planes);
    PlaceGroundLaunchers(plane->worldRadius);
    BuildCameraRig(events);
    BuildSoundPlayers(engine);
    DuckGameSoundUnderAds(engine);
    BuildIslandField(events);
    BuildWorldScenery();
    GiveEveryButtonItsClick(engine);
}

}  // namespace aero
