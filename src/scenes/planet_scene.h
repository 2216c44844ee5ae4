#pragma once

#include "engine/core/scene_manager.h"

namespace aero {

class Scene;

inline constexpr const char* kPlanetSceneName = "Planet";
inline constexpr int kPlanetSceneIndex = 2;

/// The planet viewer: the procedural planet from data/planet/, the fly-around rig with a plane
/// model and its camera, and the key help and status labels over them.
void BuildPlanetScene(Scene& scene);

SceneDefinition PlanetSceneDefinition();

}  // namespace aero
