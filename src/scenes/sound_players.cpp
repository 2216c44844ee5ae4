/*
 * Sets up the sound side of a scene. The two list functions pair sound types with clips from the
 * bank; BuildSoundPlayers gives those lists to the game and interface players, adds a music
 * source, and routes the first two to one mixer group and the music to another.
 * GiveEveryButtonItsClick is a separate pass that reaches only the buttons that exist when it
 * runs.
 */
#include "scenes/sound_players.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/sound/game_sound.h"
#include "game/sound/ui_button_sound.h"
#include "game/sound/ui_sound.h"

namespace aero {

std::vector<GameTypeClip> GameTypeClips(const SoundBank& bank) {
    return {
        {GameSoundType::coin_collect, bank.coinCollect},
        {GameSoundType::health_collect, bank.healthCollect},
        {GameSoundType::hit_impact, bank.hitImpact},
        {GameSoundType::blast, bank.explosion},
    };
}

std::vector<UITypeClip> UITypeClips(const SoundBank& bank) {
    return {
        {UISoundType::button_default, bank.buttonDefault},
        {UISoundType::button_positive, bank.buttonPositive},
        {UISoundType::button_negative, bank.buttonNegative},
        {UISoundType::notification, bank.notification},
        {UISoundType::ui_rise, bank.uiRise},
    };
}

void BuildSoundPlayers(Engine& engine, const SoundBank& bank) {
    const std::shared_ptr<AudioMixer>& mixer = engine.Service<AudioSystem>().GameMixer();
    const std::shared_ptr<AudioMixerGroup> sfx = mixer->FindGroup(AudioMixer::kSfxGroup);
    const std::shared_ptr<AudioMixerGroup> musicGroup = mixer->FindGroup(AudioMixer::kMusicGroup);

    auto* gameSound = GameObject::Create("GameSound")->AddComponent<GameSound>();
    gameSound->typeClips = GameTypeClips(bank);
    // The loop below reaches the sources that are in the list once this call returns, so one added
    // later would miss the mixer group and the hearing distance.
    gameSound->SetupGameSound();
    for (const Ref<AudioSource>& source : gameSound->sources) {
        source->outputGroup = sfx;
        source->minDistance = kPickupSoundMinDistance;
    }

    GameObject* ui = GameObject::Create("UISound");
    auto* uiSource = ui->AddComponent<AudioSource>();
    uiSource->playOnAwake = false;
    // No spatial share at all, so interface sounds do not fade with distance from the listener.
    uiSource->spatialBlend = 0.0f;
    uiSource->outputGroup = sfx;
    ui->AddComponent<UISound>()->soundTypeList = UITypeClips(bank);

    // Configured while inactive, so that enabling it (now, or when the scene wakes) starts the
    // loop.
    GameObject* music = GameObject::Create("Music");
    music->SetActive(false);
    auto* musicSource = music->AddComponent<AudioSource>();
    musicSource->clip = bank.music;
    musicSource->loop = true;
    musicSource->playOnAwake = true;
    musicSource->spatialBlend = 0.0f;
    musicSource->outputGroup = musicGroup;
    music->SetActive(true);
}

void GiveEveryButtonItsClick(Engine& engine) {
    for (Button* button : engine.FindObjectsOfType<Button>(true)) {
        GameObject& object = button->gameObject();
        // A button that already carries the component keeps the sound type it has, so a second run
        // adds nothing.
        if (object.GetComponent<UIButtonSound>() == nullptr) {
            object.AddComponent<UIButtonSound>()->SetSoundType(UISoundType::button_default);
        }
    }
}

}  // namespace aero
