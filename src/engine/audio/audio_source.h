#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/core/behaviour.h"

namespace aero {

class AudioSystem;

/// A point that sounds, at its transform's world position. It has one main voice for its own
/// `clip` (Play, Stop, `loop`) and a pool of up to kMaxOneShotVoices one-shot voices that overlap;
/// a one-shot that finds the pool full steals the oldest one-shot's voice.
///
/// The main voice follows `volume` and `pitch` as they change; a one-shot keeps the volume and
/// pitch the source had when it was fired (the game sets both before each shot to vary it). Every
/// voice follows the source's position, spatial blend and the mixer levels.
/// Enabling plays the clip when `playOnAwake`; disabling stops every voice.
class AudioSource : public Behaviour {
  public:
    static constexpr int kMaxOneShotVoices = 8;

    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    /// Clamped to [0, 1] when mixed.
    float volume = 1.0f;
    /// Playback speed; clamped to [AudioDevice::kMinPitch, kMaxPitch] when sent.
    float pitch = 1.0f;
    /// 0 = flat (2D), 1 = fully positional (3D).
    float spatialBlend = 0.0f;
    bool loop = false;
    bool playOnAwake = true;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    /// The mixer group this source feeds; null feeds the game mixer's "Master".
    std::shared_ptr<AudioMixerGroup> outputGroup;

    /// Plays `clip` from its start on the main voice, replacing what the main voice played.
    /// Does nothing without a clip or while the source is not active and enabled.
    void Play();
    /// Stops the main voice and every one-shot.
    void Stop();
    /// Plays `oneShotClip` once, overlapping whatever this source is playing.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShotClip, float volumeScale = 1.0f);
    /// True while any voice of this source (main or one-shot) sounds.
    bool IsPlaying() const;
    /// One-shot voices sounding now (at most kMaxOneShotVoices).
    int OneShotCount() const;
    /// The final gain a voice fired now with `volumeScale` would get (the headroom rule).
    float FinalGain(float volumeScale = 1.0f) const;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    friend class AudioSystem;

    struct Voice {
        AudioDevice::VoiceId id = 0;
        bool oneShot = false;
        float volume = 1.0f;
        float pitch = 1.0f;
        float volumeScale = 1.0f;
    };

    AudioSystem& System() const;
    bool CanPlay(const char* what) const;
    AudioDevice::VoiceSettings SettingsFor(const Voice& voice) const;
    void Start(Voice voice, std::shared_ptr<const AudioClip> voiceClip);
    void Release(std::size_t index);
    void Detach();

    // Called by AudioSystem.
    void ReleaseEndedVoices();
    void PushSettings();
    void ForgetVoices();

    std::vector<Voice> voices_;  // oldest first
    AudioSystem* system_ = nullptr;
};

}  // namespace aero
