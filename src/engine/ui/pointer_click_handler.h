#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives a release over the same handler that received the press (no drag in between that moved
/// the press to another object).
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace aero
