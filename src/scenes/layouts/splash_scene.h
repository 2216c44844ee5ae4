#pragma once

#include "engine/core/scene_manager.h"

namespace aero {

class Scene;

inline constexpr const char* kSplashSceneName = "Splash";

/// Builds the splash in the active scene: a canvas with the growing plane picture
/// ("Splash/Plane") and the loading bar under it, driven by a SplashScreenPlaneAnim that loads
/// build index 1 once the picture has grown.
void BuildSplashScene(Scene& scene);

/// The splash as a registered scene: name "Splash", build index 0.
SceneDefinition SplashSceneDefinition();

}  // namespace aero
