#pragma once

#include "engine/core/ref.h"
#include "engine/ui/canvas.h"
#include "game/screens/canvas_id.h"

namespace aero {

/// Pairs a screen id with the screen's root canvas in the scene.
struct View {
    CanvasID id = CanvasID::STARTMENU;
    Ref<Canvas> canvas;
};

}  // namespace aero
