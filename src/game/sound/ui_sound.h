#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/flow/single_instance.h"
#include "game/sound/ui_sound_type.h"
#include "game/sound/ui_type_clip.h"

namespace aero {

class UIButtonSound;

/// Plays flat interface sounds by type on the sound source of its own object; one in the game
/// scene.
class UISound : public Behaviour {
  public:
    /// Set when a player wakes; cleared when that player is destroyed.
    static inline SingleInstance<UISound> instance;

    std::vector<UITypeClip> soundTypeList;
    /// Built from `soundTypeList` at start.
    std::map<UISoundType, std::shared_ptr<AudioClip>> typeClipPairs;
    /// The source on this object, looked up at start.
    Ref<AudioSource> source;

    /// Plays the type's clip once, overlapping earlier sounds; a type without a clip plays nothing.
    void PlaySound(UISoundType type);

    /// Authoring: gives every active button in the scene that has no UIButtonSound one of type
    /// button_default; buttons that have one keep their type. Returns the sounds it added.
    std::vector<UIButtonSound*> AddSoundToAllButtons();

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace aero
