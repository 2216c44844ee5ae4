#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives the release that ends a drag that began on this object.
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& eventData) = 0;
};

}  // namespace aero
