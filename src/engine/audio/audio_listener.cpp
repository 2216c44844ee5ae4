/*
 * Registers the listener with the engine's AudioSystem while enabled; system_ remembers that
 * registration so the destructor can undo it if OnDisable has not.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"

namespace aero {

AudioListener::~AudioListener() {
    if (system_) {
        system_->Unregister(*this);
    }
}

void AudioListener::OnEnable() {
    system_ = &gameObject().GetEngine().Service<AudioSystem>();
    system_->Register(*this);
}

void AudioListener::OnDisable() {
    if (system_) {
        system_->Unregister(*this);
        system_ = nullptr;
    }
}

}  // namespace aero
