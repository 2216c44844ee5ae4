/*
 * Keeps the listener registered with AudioSystem while it is enabled; OnDisable clears the pointer
 * so that the destructor does not unregister a second time.
 */
#include "platform/audio/audio_listener.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"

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
