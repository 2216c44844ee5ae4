/*
 * Searches for the canvas on each call, so reparenting leaves no stale pointer behind.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace aero {

Canvas* Graphic::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace aero
