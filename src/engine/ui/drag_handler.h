#pragma once

#include "engine/ui/pointer_event_data.h"

namespace aero {

/// Receives every move of a pressed pointer once a drag has begun on this object. The object
/// holding the drag handler is the one that begin, drag and end drag events go to.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
    /// False lets a drag begin with the first move, however small (sliders follow at once).
    virtual bool UsesDragThreshold() const { return true; }
};

}  // namespace aero
