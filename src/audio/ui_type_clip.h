#pragma once

#include <memory>

#include "audio/ui_sound_type.h"
#include "platform/audio/audio_clip.h"

namespace aero {

/// One entry of UISound's configuration: the clip an interface sound type plays.
struct UITypeClip {
    UISoundType type = UISoundType::button_default;
    std::shared_ptr<AudioClip> clip;
};

}  // namespace aero
