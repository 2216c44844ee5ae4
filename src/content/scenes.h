#pragma once

namespace aero {

class SceneManager;

/// Build indices of the game's scenes.
inline constexpr int kSplashSceneIndex = 0;
inline constexpr int kGameSceneIndex = 1;
inline constexpr const char* kGameSceneName = "LoadGame";

/// Registers every scene of the game with the engine's scene manager.
void RegisterScenes(SceneManager& scenes);

}  // namespace aero
