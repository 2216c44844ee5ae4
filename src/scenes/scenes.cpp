/*
 * Registers the notification templates and the flags, then the three scenes; the game scene is
 * described here, while the splash and planet scenes supply their own definitions.
 */
#include "scenes/scenes.h"

#include "assets/sprites/flag_painter.h"
#include "engine/core/scene_manager.h"
#include "scenes/layouts/splash_scene.h"
#include "scenes/load_game_scene.h"
#include "scenes/planet_scene.h"
#include "scenes/templates/notification_templates.h"

namespace aero {

void RegisterGameContent(SceneManager& scenes) {
    RegisterNotificationTemplates();
    FlagPainter::RegisterFlags();
    scenes.Register(SplashSceneDefinition());
    scenes.Register({kGameSceneName, kGameSceneIndex, {}, BuildLoadGameScene});
    scenes.Register(PlanetSceneDefinition());
}

}  // namespace aero
