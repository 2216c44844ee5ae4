#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives the start of a drag: the first move of a pressed pointer past the drag threshold.
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& eventData) = 0;
};

}  // namespace aero
