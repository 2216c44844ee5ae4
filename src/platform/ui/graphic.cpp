/*
 * Looks up a graphic's canvas afresh on each call, through its game object.
 */
#include "platform/ui/graphic.h"

#include "platform/core/game_object.h"
#include "platform/ui/canvas.h"

namespace aero {

Canvas* Graphic::GetCanvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

}  // namespace aero
