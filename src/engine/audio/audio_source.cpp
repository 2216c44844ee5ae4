/*
 * Plays clips as voices on the sound device and keeps a list of those it owns. Play replaces the
 * main voice, while PlayOneShot adds overlapping ones up to a limit; both go through Start, and
 * Release takes a voice off the device and the list. The main voice follows the source's current
 * volume and pitch, but a one-shot keeps those it started with. Start records the audio system in
 * system_, and Detach stops the voices and clears it.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/diag/log.h"
#include "engine/math/mathf.h"

namespace aero {

AudioSource::~AudioSource() {
    Detach();
}

AudioSystem& AudioSource::System() const {
    // Until the first Start, and again after Detach, system_ is null and the engine is asked
    // instead.
    return system_ ? *system_ : gameObject().GetEngine().Service<AudioSystem>();
}

bool AudioSource::CanPlay(const char* what) const {
    if (!IsActiveAndEnabled()) {
        Log::Warning(std::string("AudioSource on '") + gameObject().Name() + "' is disabled; " +
                     what + " ignored");
        return false;
    }
    return true;
}

void AudioSource::Play() {
    // A missing clip is ignored silently; only a disabled source logs a warning.
    if (!clip || !CanPlay("Play")) {
        return;
    }
    // Runs backwards because Release erases from the vector, which shifts just the entries already
    // visited. One-shots keep playing.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        if (!voices_[i].oneShot) {
            Release(i);
        }
    }
    Start(Voice{0, false, volume, pitch, 1.0f}, clip);
}

void AudioSource::Stop() {
    while (!voices_.empty()) {
        Release(voices_.size() - 1);
    }
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale) {
    if (!oneShotClip || !CanPlay("PlayOneShot")) {
        return;
    }
    // Ended voices go first so they do not count towards the limit and cost a sounding one-shot
    // its place.
    ReleaseEndedVoices();
    if (OneShotCount() >= kMaxOneShotVoices) {
        // Start appends and Release preserves order, so the first one-shot in the list is the
        // oldest.
        auto oldest =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; });
        Release(static_cast<std::size_t>(oldest - voices_.begin()));
    }
    Start(Voice{0, true, volume, pitch, volumeScale}, std::move(oneShotClip));
}

bool AudioSource::IsPlaying() const {
    if (voices_.empty()) {
        return false;
    }
    AudioDevice& device = System().Device();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return device.IsPlaying(v.id); });
}

int AudioSource::OneShotCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.oneShot; }));
}

float AudioSource::FinalGain(float volumeScale) const {
    return System().FinalGain(volume, volumeScale, outputGroup.get());
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
    Detach();
}

void AudioSource::OnDestroy() {
    Detach();
}

AudioDevice::VoiceSettings AudioSource::SettingsFor(const Voice& voice) const {
    AudioDevice::VoiceSettings settings;
    const AudioSystem& system = System();
    // Only volume and pitch are frozen for a one-shot; the output group and the position are read
    // afresh for both kinds of voice.
    settings.gain = system.FinalGain(voice.oneShot ? voice.volume : volume, voice.volumeScale,
                                     outputGroup.get());
    settings.pitch = Mathf::Clamp(voice.oneShot ? voice.pitch : pitch, AudioDevice::kMinPitch,
                                  AudioDevice::kMaxPitch);
    settings.spatialBlend = Mathf::Clamp01(spatialBlend);
    settings.position = transform().Position();
    // A one-shot never loops, even when the source does, so it can end and be released.
    settings.loop = !voice.oneShot && loop;
    settings.minDistance = minDistance;
    settings.maxDistance = maxDistance;
    return settings;
}

void AudioSource::Start(Voice voice, std::shared_ptr<const AudioClip> voiceClip) {
    AudioSystem& system = System();
    // Registration comes before the voice is created, so the source stays registered even if the
    // device issues no voice; Detach undoes it.
    system.Register(*this);
    system_ = &system;
    AudioDevice& device = system.Device();
    voice.id = device.CreateVoice(std::move(voiceClip), SettingsFor(voice));
    // Zero means no voice was created, so nothing is listed and later calls never pass an invalid
    // id to the device.
    if (voice.id == 0) {
        return;
    }
    device.Play(voice.id);
    voices_.push_back(voice);
}

void AudioSource::Release(std::size_t index) {
    AudioDevice& device = System().Device();
    device.Stop(voices_[index].id);
    device.DestroyVoice(voices_[index].id);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
}

void AudioSource::Detach() {
    if (!system_) {
        return;
    }
    // Stopping comes before system_ is cleared, so Release reaches the device through it and needs
    // no lookup through the game object, which matters when the destructor calls this.
    Stop();
    system_->Unregister(*this);
    system_ = nullptr;
}

void AudioSource::ReleaseEndedVoices() {
    if (voices_.empty()) {
        return;
    }
    AudioDevice& device = System().Device();
    for (std::size_t i = voices_.size(); i-- > 0;) {
        if (!device.IsPlaying(voices_[i].id)) {
            Release(i);
        }
    }
}

void AudioSource::PushSettings() {
    if (voices_.empty()) {
        return;
    }
    AudioDevice& device = System().Device();
    // The minimum and maximum distances are not pushed, so a change to them applies only to voices
    // started later.
    for (const Voice& voice : voices_) {
        AudioDevice::VoiceSettings s = SettingsFor(voice);
        device.SetGain(voice.id, s.gain);
        device.SetPitch(voice.id, s.pitch);
        device.SetLoop(voice.id, s.loop);
        device.SetSpatialBlend(voice.id, s.spatialBlend);
        device.SetPosition(voice.id, s.position);
    }
}

// Makes no device calls, unlike Stop, and leaves system_ set, so the next Play asks the same
// system for its current device.
void AudioSource::ForgetVoices() {
    // The device they lived on is being closed, which ends them.
    voices_.clear();
}

}  // namespace aero
