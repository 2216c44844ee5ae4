#pragma once

#include "game/combat/ai_plane_controller.h"

namespace aero {

/// The boss: an enemy plane in every respect, except that each gun cycle fires a pair of bullets
/// side by side, one from each wing gun, each with its own fire test and sound.
class AIBossPlaneController : public AIPlaneController {
  public:
    /// Sideways distance of each gun from the plane's centre line.
    float shootPivotOffset = 10.f;

  protected:
    /// Fires the left gun, then the right one, shootPivotOffset along the plane's right axis.
    Routine Shoot() override;
};

}  // namespace aero
