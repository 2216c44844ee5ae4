#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "game/sound/game_sound_type.h"

namespace aero {

/// One entry of GameSound's configuration: the clip a world sound type plays.
struct GameTypeClip {
    GameSoundType type = GameSoundType::coin_collect;
    std::shared_ptr<AudioClip> clip;
};

}  // namespace aero
