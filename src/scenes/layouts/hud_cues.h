#pragma once

#include <vector>

#include "engine/core/ref.h"

namespace aero {

class GameEvents;
class RectTransform;
class Transform;

/// Builds the in-game display's cues under `area` (its full-screen root), drawn over its panels:
/// - the controls hint card below the clock, shown at the first run by a ControlsHint that sits
///   on an object of its own at the scene root, so it hears the menu's input too;
/// - the arrows of EnemyMarkers at the screen's edge for enemy planes off screen, kept off
///   `panels`;
/// - the red edge glows of HitFlash;
/// - a HudClearance fading `panels` and the hint card whenever a plane is beneath one.
void BuildHudCues(Transform& area, GameEvents& events, std::vector<Ref<RectTransform>> panels);

}  // namespace aero
