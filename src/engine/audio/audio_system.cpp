/*
 * Keeps one sound device running behind the registered sources and listeners, and lets it be
 * swapped at run time. Sources and listeners are held as raw pointers without ownership, so each
 * has to unregister before it goes away. OnInput moves device time forward and then has sources
 * release ended voices; OnDraw sends poses and levels. Both use the device without a null check,
 * relying on the constructor to install one.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/diag/log.h"
#include "engine/math/mathf.h"

namespace aero {

AudioSystem::AudioSystem(Engine& engine)
    : engine_(engine), gameMixer_(AudioMixer::CreateGameMixer()) {
    Install(std::make_unique<NullAudioBackend>());
}

AudioSystem::~AudioSystem() {
    for (AudioSource* source : sources_) {
        // Sources and listeners can outlive the system, so they lose their voices and back
        // pointers before the device closes.
        source->ForgetVoices();
        source->system_ = nullptr;
    }
    for (AudioListener* listener : listeners_) {
        listener->system_ = nullptr;
    }
    if (device_) {
        device_->Close();
    }
}

void AudioSystem::UseDevice(std::unique_ptr<AudioDevice> device) {
    if (!device) {
        Install(std::make_unique<NullAudioBackend>());
        return;
    }
    Install(std::move(device));
}

void AudioSystem::Install(std::unique_ptr<AudioDevice> device) {
    for (AudioSource* source : sources_) {
        // Voice ids belong to the device that issued them, so sources forget theirs before it
        // closes.
        source->ForgetVoices();
    }
    if (device_) {
        device_->Close();
    }
    if (!device->Open()) {
        Log::Warning("audio: no sound device could be opened (" + std::string(device->Name()) +
                     "); using the null back end");
        device = std::make_unique<NullAudioBackend>();
        device->Open();
    }
    device_ = std::move(device);
    // Sets the new device's clock at once. A null back end left at 0 while the game clock reads 12
    // would stamp a new voice with start 0 and push it 12 seconds ahead at the next Update.
    device_->Update(engine_.Clock());
}

NullAudioBackend* AudioSystem::NullBackend() {
    return dynamic_cast<NullAudioBackend*>(device_.get());
}

float AudioSystem::RouteGain(const AudioMixerGroup* group) const {
    return group ? group->EffectiveGain() : gameMixer_->Master()->EffectiveGain();
}

float AudioSystem::FinalGain(float sourceVolume, float volumeScale,
                             const AudioMixerGroup* group) const {
    // Volume 1.5, scale 0.5 and route gain 0.8 give 1 × 0.5 × 0.8 = 0.4; a scale above 1 is not
    // capped.
    return Mathf::Clamp01(sourceVolume) * std::max(0.0f, volumeScale) * RouteGain(group);
}

void AudioSystem::OnInput() {
    device_->Update(engine_.Clock());
    for (AudioSource* source : sources_) {
        source->ReleaseEndedVoices();
    }
}

void AudioSystem::OnDraw() {
    if (AudioListener* listener = Listener()) {
        Transform& pose = listener->transform();
        device_->SetListener(pose.Position(), pose.Rotation());
    }
    for (AudioSource* source : sources_) {
        source->PushSettings();
    }
}

void AudioSystem::Register(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
        sources_.push_back(&source);
    }
}

void AudioSystem::Unregister(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioSystem::Register(AudioListener& listener) {
    // Erasing first moves a listener that registers again to the back, which makes it the current
    // one.
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

}  // namespace aero
