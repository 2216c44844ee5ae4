#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_enter_handler.h"
#include "engine/ui/pointer_exit_handler.h"
#include "engine/ui/pointer_up_handler.h"
#include "engine/ui/ui_event.h"

namespace aero {

/// Raises onClick when a pointer is pressed and released over it while it is interactable.
/// Pointers reach it through a raycast-target graphic on its object or on a child.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
  public:
    UiEvent<> onClick;
    /// Read at the release: a button made interactable while held still clicks.
    bool interactable = true;

    /// A pointer is held down on it (for pressed looks).
    bool IsPressed() const { return pressCount_ > 0; }
    /// A pointer is over it (for highlighted looks).
    bool IsHighlighted() const { return hoverCount_ > 0; }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;
    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;

  protected:
    void OnDisable() override;

  private:
    int pressCount_ = 0;
    int hoverCount_ = 0;
};

}  // namespace aero
