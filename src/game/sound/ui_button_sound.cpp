/*
 * Passes a pointer click on to the current UISound and stays silent while there is none.
 */
#include "game/sound/ui_button_sound.h"

#include "game/sound/ui_sound.h"

namespace aero {

void UIButtonSound::OnPointerClick(const PointerEventData&) {
    if (UISound::instance) {
        UISound::instance->PlaySound(type);
    }
}

}  // namespace aero
