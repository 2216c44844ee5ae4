#pragma once

namespace aero {

class Scene;

/// Builds the game scene: the managers, the screens and their wiring.
void BuildLoadGameScene(Scene& scene);

}  // namespace aero
