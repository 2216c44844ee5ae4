#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives presses on this object or on children with no down handler of their own.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

}  // namespace aero
