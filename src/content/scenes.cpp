#include "content/scenes.h"

#include "content/load_game_scene.h"
#include "platform/core/scene_manager.h"

namespace aero {

void RegisterScenes(SceneManager& scenes) {
    scenes.Register({kGameSceneName, kGameSceneIndex, {}, BuildLoadGameScene});
}

}  // namespace aero
