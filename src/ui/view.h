#pragma once

#include "platform/core/ref.h"
#include "platform/ui/canvas.h"
#include "ui/canvas_id.h"

namespace aero {

/// Pairs a screen id with the screen's root canvas in the scene.
struct View {
    CanvasID id = CanvasID::STARTMENU;
    Ref<Canvas> canvas;
};

}  // namespace aero
