#pragma once

#include "engine/core/behaviour.h"
#include "game/screens/canvas_id.h"

namespace aero {

/// On a button that only leads to another screen: a click shows `canvasToSwitchTo`.
class CanvasSwitchButton : public Behaviour {
  public:
    CanvasID canvasToSwitchTo = CanvasID::STARTMENU;

  protected:
    void Start() override;
};

}  // namespace aero
