#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

/// The sound back end behind AudioSystem: a null one for headless runs and CI, OpenAL for the
/// window build. A voice is one playing instance of a clip (an OpenAL source); the audio system
/// creates one per Play or PlayOneShot and destroys it once it has ended or been stolen.
///
/// The audio system has already mixed the numbers it passes: gain is the voice's final linear
/// gain, pitch is clamped to [kMinPitch, kMaxPitch], spatial blend to [0, 1]. Main thread only.
class AudioDevice {
  public:
    /// Zero is never issued.
    using VoiceId = std::uint64_t;

    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 10.0f;

    struct VoiceSettings {
        float gain = 1.0f;
        float pitch = 1.0f;
        /// 0 plays flat (2D), 1 fully positional (3D).
        float spatialBlend = 0.0f;
        Vector3 position;
        bool loop = false;
        /// Distance attenuation of positional voices.
        float minDistance = 1.0f;
        float maxDistance = 500.0f;
    };

    virtual ~AudioDevice() = default;

    virtual std::string_view Name() const = 0;
    /// False when the device cannot be used; the audio system then falls back to the null one.
    virtual bool Open() = 0;
    /// Stops and destroys every voice.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;

    /// At the start of every frame, with the game clock. A device that keeps time by the game clock
    /// (the null one) ends the voices whose clip has run out here; a real device ignores it.
    virtual void Update(double clock) = 0;

    /// A stopped voice; a null clip gives 0.
    virtual VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip,
                                const VoiceSettings& settings) = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;
    /// Starts from the beginning of the clip.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    /// False once a non-looping voice has reached the end of its clip, or after Stop.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    virtual void SetSpatialBlend(VoiceId voice, float spatialBlend) = 0;
    virtual void SetPosition(VoiceId voice, Vector3 position) = 0;

    /// Where the ears are: the active AudioListener's world pose, sent once per frame.
    virtual void SetListener(Vector3 position, Quaternion rotation) = 0;
};

}  // namespace aero
