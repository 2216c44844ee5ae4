#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives the release of a press this object received, wherever the pointer is then.
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

}  // namespace aero
