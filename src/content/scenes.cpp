/*
 * Registers the notification templates, then the splash scene and the game scene, whose objects
 * BuildLoadGameScene creates when it is called.
 */
#include "content/scenes.h"

#include "content/load_game_scene.h"
#include "content/notification_templates.h"
#include "content/splash_scene.h"
#include "platform/core/scene_manager.h"

namespace aero {

void RegisterGameContent(SceneManager& scenes) {
    RegisterNotificationTemplates();
    scenes.Register(SplashSceneDefinition());
    scenes.Register({kGameSceneName, kGameSceneIndex, {}, BuildLoadGameScene});
}

}  // namespace aero
