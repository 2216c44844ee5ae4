#pragma once

#include <vector>

#include "assets/soundbank/sound_bank.h"
#include "game/sound/game_type_clip.h"
#include "game/sound/ui_type_clip.h"

namespace aero {

class Engine;

/// GameSound's configuration: one entry per GameSoundType.
std::vector<GameTypeClip> GameTypeClips(const SoundBank& bank);
/// UISound's configuration: one entry per UISoundType.
std::vector<UITypeClip> UITypeClips(const SoundBank& bank);

/// Hearing distance of the pickup sounds: full level within it, so the follow camera far above
/// the plane hears them.
inline constexpr float kPickupSoundMinDistance = 60.0f;

/// Creates the sound players of the game scene in the current scene: "GameSound" with its five
/// positional sources, "UISound" with a flat source, both on the mixer's "Sfx" group, and
/// "Music", which loops `bank.music` on the "Music" group from the moment it is enabled.
void BuildSoundPlayers(Engine& engine, const SoundBank& bank = SoundBank::Shared());

/// Gives every button of the scene, shown or hidden, that has no click sound yet one of type
/// button_default. Run once the scene's screens are built, so no button ships silent.
void GiveEveryButtonItsClick(Engine& engine);

}  // namespace aero
