/*
 * Passes a press on as 1 and its release as 0.
 */
#include "game/controls/on_screen_button.h"

namespace aero {

void OnScreenButton::OnPointerDown(const PointerEventData&) {
    SendValueToControl(1.f);
}

void OnScreenButton::OnPointerUp(const PointerEventData&) {
    SendValueToControl(0.f);
}

}  // namespace aero
