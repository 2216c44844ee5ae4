/*
 * Plays `type` through UISound on a click, if an instance exists.
 */
#include "audio/ui_button_sound.h"

#include "audio/ui_sound.h"

namespace aero {

void UIButtonSound::OnPointerClick(const PointerEventData&) {
    if (UISound::instance) {
        UISound::instance->PlaySound(type);
    }
}

}  // namespace aero
