#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace aero {

/// The state of one pointer (the mouse or one touch) as handlers see it. Positions are screen
/// pixels, bottom-left origin, y up.
struct PointerEventData {
    int pointerId = 0;
    Vector2 position;
    /// Movement since the previous event of this pointer.
    Vector2 delta;
    /// Where the current (or last) press began.
    Vector2 pressPosition;
    /// The topmost raycast target under the pointer at this event, or null.
    Ref<GameObject> hitObject;
    /// The object whose handler received the press (the one up and click events go to).
    Ref<GameObject> pointerPress;
    /// The topmost object the pointer is over, as last reported by enter and exit.
    Ref<GameObject> pointerEnter;
    /// The object that receives drag events for the current press.
    Ref<GameObject> pointerDrag;
    bool pressed = false;
    bool dragging = false;
    /// Cleared when a drag hands the press to another object, so the release is not a click.
    bool eligibleForClick = false;
};

}  // namespace aero
