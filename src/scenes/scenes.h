#pragma once

namespace aero {

class SceneManager;

/// Build indices of the game's scenes.
inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;
inline constexpr const char* kGameSceneName = "LoadGame";

/// Registers the game's resources and every scene with the engine's scene manager.
void RegisterGameContent(SceneManager& scenes);

}  // namespace aero
