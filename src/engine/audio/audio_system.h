#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine_service.h"

namespace aero {

class AudioListener;
class AudioSource;
class Engine;
class NullAudioBackend;

/// The engine's sound service: owns the back end and the game mixer, and keeps every enabled
/// AudioSource's voices in step with it.
///
/// Frame hooks: at input time the device advances to the frame's clock (the null back end ends
/// voices there) and ended voices are released, so IsPlaying reads the same all frame; last, once
/// every pose of the frame is final (with drawing), the listener pose and every voice's gain,
/// pitch, blend and position are sent.
///
/// Headroom rule: a voice's final gain is source volume × volumeScale × the effective gain of the
/// source's output group (its own level times every group above it, "Master" included). A source
/// with no output group feeds the game mixer's "Master" directly.
class AudioSystem : public EngineService {
  public:
    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// Replaces the device (the window build passes its OpenAL device); when it is null or will not
    /// open, the null back end takes over with one log line. Voices playing now are dropped.
    void UseDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& Device() { return *device_; }
    /// The device when it is the null back end, else null.
    NullAudioBackend* NullBackend();

    /// The one mixer of the game: "Master" → "Sfx", "Music"; "SfxVolume", "MusicVolume" and
    /// "MasterVolume" exposed.
    const std::shared_ptr<AudioMixer>& GameMixer() const { return gameMixer_; }

    /// The linear gain a voice routed to `group` gets from the mixer.
    float RouteGain(const AudioMixerGroup* group) const;
    /// The headroom rule: clamp01(sourceVolume) × max(0, volumeScale) × RouteGain(group).
    float FinalGain(float sourceVolume, float volumeScale, const AudioMixerGroup* group) const;

    /// The listener whose pose is sent: the most recently enabled one, or null.
    AudioListener* Listener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    void OnInput() override;
    void OnDraw() override;

  private:
    friend class AudioSource;
    friend class AudioListener;

    void Register(AudioSource& source);
    void Unregister(AudioSource& source);
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    void Install(std::unique_ptr<AudioDevice> device);

    Engine& engine_;
    std::unique_ptr<AudioDevice> device_;
    std::shared_ptr<AudioMixer> gameMixer_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_;
};

}  // namespace aero
