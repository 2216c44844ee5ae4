#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives the pointer leaving this object and all of its children.
class IPointerExitHandler {
  public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

}  // namespace aero
