#pragma once

#include <cstddef>
#include <memory>

#include "engine/audio/audio_device.h"

namespace aero {

namespace detail {
struct OpenALState;
}

/// The window build's sound through OpenAL Soft on the default output device. One OpenAL source
/// per voice; one buffer per clip, shared by its voices and dropped once the clip is gone.
/// Positions are sent with z negated: our frame is left-handed, OpenAL's right-handed.
///
/// A voice's playing flag only changes at Play, Stop and Update, so it reads the same all frame
/// even though the mix runs on OpenAL's own thread.
class OpenALAudioDevice : public AudioDevice {
  public:
    OpenALAudioDevice();
    ~OpenALAudioDevice() override;
    OpenALAudioDevice(const OpenALAudioDevice&) = delete;
    OpenALAudioDevice& operator=(const OpenALAudioDevice&) = delete;

    std::string_view Name() const override { return "openal"; }
    /// False when OpenAL Soft finds no usable output (no driver, no sound card).
    bool Open() override;
    void Close() override;
    bool IsOpen() const override;
    /// Ends the voices OpenAL has finished and frees the buffers of clips nobody holds any more.
    void Update(double clock) override;

    VoiceId CreateVoice(std::shared_ptr<const AudioClip> clip,
                        const VoiceSettings& settings) override;
    void DestroyVoice(VoiceId voice) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;

    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetSpatialBlend(VoiceId voice, float spatialBlend) override;
    void SetPosition(VoiceId voice, Vector3 position) override;
    void SetListener(Vector3 position, Quaternion rotation) override;

    /// Live voices and cached clip buffers, for tests and diagnostics.
    std::size_t VoiceCount() const;
    std::size_t BufferCount() const;

  private:
    std::unique_ptr<detail::OpenALState> state_;
};

}  // namespace aero
