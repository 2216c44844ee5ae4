#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives the pointer entering this object or one of its children.
class IPointerEnterHandler {
  public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

}  // namespace aero
