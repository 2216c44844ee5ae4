#pragma once

#include "engine/core/behaviour.h"
#include "engine/ui/pointer_click_handler.h"
#include "game/sound/ui_sound_type.h"

namespace aero {

/// Carried by a button object: every pointer click on the object plays `type` through
/// UISound::instance, also when the button itself is not interactable.
class UIButtonSound : public Behaviour, public IPointerClickHandler {
  public:
    UISoundType type = UISoundType::button_default;

    void SetSoundType(UISoundType defaultType) { type = defaultType; }

    void OnPointerClick(const PointerEventData& eventData) override;
};

}  // namespace aero
