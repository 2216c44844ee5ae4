/*
 * Turns a sound type into a one-shot clip on this object's own source. Awake claims the shared
 * instance and OnDestroy releases it; Start finds the source and builds the map that PlaySound
 * reads, so a call before Start plays nothing.
 */
#include "game/sound/ui_sound.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/sound/ui_button_sound.h"

namespace aero {

void UISound::Awake() {
    instance.Claim(*this);
}

void UISound::Start() {
    source = gameObject().GetComponent<AudioSource>();
    typeClipPairs.clear();
    for (const UITypeClip& entry : soundTypeList) {
        // A type listed twice keeps the clip of its later entry.
        typeClipPairs[entry.type] = entry.clip;
    }
}

void UISound::OnDestroy() {
    instance.Release(*this);
}

void UISound::PlaySound(UISoundType type) {
    AudioSource* player = source.Get();
    if (!player) {
        return;
    }
    if (auto clip = typeClipPairs.find(type); clip != typeClipPairs.end()) {
        player->PlayOneShot(clip->second);
    }
}

std::vector<UIButtonSound*> UISound::AddSoundToAllButtons() {
    std::vector<UIButtonSound*> added;
    for (Button* button : gameObject().GetEngine().FindObjectsOfType<Button>()) {
        GameObject& object = button->gameObject();
        // Sounds added in this loop count too, so an object with two buttons is skipped the second
        // time.
        if (object.GetComponent<UIButtonSound>()) {
            continue;
        }
        auto* sound = object.AddComponent<UIButtonSound>();
        sound->SetSoundType(UISoundType::button_default);
        added.push_back(sound);
    }
    return added;
}

}  // namespace aero
