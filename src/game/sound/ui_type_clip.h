#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "game/sound/ui_sound_type.h"

namespace aero {

/// One entry of UISound's configuration: the clip an interface sound type plays.
struct UITypeClip {
    UISoundType type = UISoundType::button_default;
    std::shared_ptr<AudioClip> clip;
};

}  // namespace aero
