#pragma once

#include <memory>

#include "audio/game_sound_type.h"
#include "platform/audio/audio_clip.h"

namespace aero {

/// One entry of GameSound's configuration: the clip a world sound type plays.
struct GameTypeClip {
    GameSoundType type = GameSoundType::coin_collect;
    std::shared_ptr<AudioClip> clip;
};

}  // namespace aero
