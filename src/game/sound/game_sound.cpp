/*
 * Plays each world sound on the next source of a ring. SetupGameSound builds the sources, Start
 * takes the ring size and the clip map from the lists, and PlaySound works from those, so later
 * changes to typeClips do not reach it.
 */
#include "game/sound/game_sound.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace aero {

void GameSound::Awake() {
    instance.Claim(*this);
}

void GameSound::Start() {
    currentIndex = 0;
    maxIndex = static_cast<std::int32_t>(sources.size());
    typeClipPair.clear();
    for (const GameTypeClip& entry : typeClips) {
        // When a type is listed twice, the later entry wins.
        typeClipPair[entry.type] = entry.clip;
    }
}

void GameSound::OnDestroy() {
    instance.Release(*this);
}

void GameSound::PlaySound(GameSoundType type, Vector3 position) {
    // Before start the ring is empty (maxIndex 0): there is nothing to play on yet.
    if (maxIndex <= 0) {
        return;
    }
    // With five sources the sixth call finds index 5 and returns to slot 0, whose earlier one-shot
    // may still be sounding.
    if (currentIndex >= maxIndex) {
        currentIndex = 0;
    }
    const auto slot = static_cast<std::size_t>(currentIndex);
    // maxIndex dates from Start, so the slot is checked against the list's present size.
    AudioSource* source = slot < sources.size() ? sources[slot].Get() : nullptr;
    if (source) {
        source->transform().SetPosition(position);
        if (auto clip = typeClipPair.find(type); clip != typeClipPair.end()) {
            source->PlayOneShot(clip->second);
        }
    }
    // Advances even when the slot's source is gone, so a destroyed source costs its turn without
    // blocking the ring.
    ++currentIndex;
}

void GameSound::SetupGameSound() {
    Engine& engine = gameObject().GetEngine();
    for (const Ref<AudioSource>& source : sources) {
        if (AudioSource* old = source.Get()) {
            engine.Destroy(&old->gameObject());
        }
    }
    sources.clear();
    for (int i = 0; i < kSourceCount; ++i) {
        GameObject* child = GameObject::Create("AudioSource " + std::to_string(i), &transform());
        child->transform().SetPosition(Vector3::Zero());
        auto* source = child->AddComponent<AudioSource>();
        source->spatialBlend = 1.0f;
        source->playOnAwake = false;
        sources.emplace_back(source);
    }
}

}  // namespace aero
