#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/flow/single_instance.h"
#include "game/sound/game_sound_type.h"
#include "game/sound/game_type_clip.h"

namespace aero {

/// Plays positional world sounds (pickups) by type through a ring of sound sources, each moved to
/// where its sound happens, so up to `sources.size()` of them overlap; one in the game scene.
class GameSound : public Behaviour {
  public:
    static constexpr int kSourceCount = 5;

    /// Set when a player wakes; cleared when that player is destroyed.
    static inline SingleInstance<GameSound> instance;

    std::vector<GameTypeClip> typeClips;
    /// Built from `typeClips` at start; empty before.
    std::map<GameSoundType, std::shared_ptr<AudioClip>> typeClipPair;
    std::vector<Ref<AudioSource>> sources;
    /// Ring position of the next sound.
    std::int32_t currentIndex = 0;
    /// Ring size, taken from `sources` at start.
    std::int32_t maxIndex = 0;

    /// Moves the next source of the ring to `position` and plays the type's clip on it as a
    /// one-shot. A type without a clip plays nothing but still uses its turn of the ring.
    void PlaySound(GameSoundType type, Vector3 position);

    /// Authoring: destroys the objects of the current sources, then gives this object five
    /// children "AudioSource 0".."AudioSource 4" at the world origin, each with a fully positional
    /// source that does not play by itself, and lists them in `sources`. Run before start.
    void SetupGameSound();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace aero
