#include "content/load_game_scene.h"

#include "content/screens.h"
#include "core/game_events.h"
#include "core/game_manager.h"
#include "core/gameloop_data.h"
#include "platform/core/engine.h"
#include "ui/canvas_manager.h"

namespace aero {

void BuildLoadGameScene(Scene&) {
    Engine& engine = Engine::Current();
    auto& events = engine.Asset<GameEvents>();
    auto& run = engine.Asset<GameloopData>();
    run.gameEvents = &events;

    auto* canvasManager = GameObject::Create("CanvasManager")->AddComponent<CanvasManager>();
    canvasManager->canvasList = BuildScreens();

    auto* gameManager = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gameManager->gameEvents = &events;
    gameManager->gameloopData = &run;
}

}  // namespace aero
