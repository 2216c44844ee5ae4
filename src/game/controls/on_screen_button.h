#pragma once

#include <string>
#include <utility>

#include "engine/input/on_screen_control.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_up_handler.h"

namespace aero {

/// A touch button that holds an emulated button control down while a finger presses it. The
/// release always reaches it, even when the finger slid off first, so nothing stays held.
class OnScreenButton : public OnScreenControl,
                       public IPointerDownHandler,
                       public IPointerUpHandler {
  public:
    OnScreenButton() = default;
    explicit OnScreenButton(std::string controlPath) : OnScreenControl(std::move(controlPath)) {}

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
};

}  // namespace aero
