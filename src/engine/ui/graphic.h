#pragma once

#include "engine/core/behaviour.h"
#include "engine/math/color.h"

namespace aero {

class Canvas;

/// Base of everything the canvas draws. Graphics are what pointers hit: the event system tests
/// the rect of every active, enabled graphic with raycastTarget set.
class Graphic : public Behaviour {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// The nearest canvas at or above this object, or null when it is not under one.
    Canvas* GetCanvas() const;

  protected:
    Graphic() = default;
};

}  // namespace aero
