#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"

namespace aero {

/// The back end of headless runs and CI: it makes no sound but keeps the books a test reads —
/// which clip each voice played, when it started and ended on the game clock, and the gain, pitch,
/// blend and position it was last given. A voice advances by (elapsed game time × pitch) at each
/// Update, so a non-looping clip ends in the first frame whose clock reaches start + length /
/// pitch.
class NullAudioBackend : public AudioDevice {
  public:
    enum class Ending { None, Finished, Stopped };

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        bool playing = false;
        /// Game clock of Play and of the end; NaN until they happen.
        double startClock = std::numeric_limits<double>::quiet_NaN();
        double endClock = std::numeric_limits<double>::quiet_NaN();
        Ending ending = Ending::None;
        /// Seconds of the clip played so far (wraps when looping).
        double cursor = 0.0;
    };

    /// How many destroyed voices stay on record, oldest forgotten first (long soak runs).
    static constexpr std::size_t kDefaultHistoryLimit = 4096;

    std::string_view Name() const override { return "null"; }
    bool Open() override;
    void Close() override;
    bool IsOpen() const override { return open_; }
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

    // For tests --------------------------------------------------------------------------------
    double Clock() const { return clock_; }
    /// A live voice, or null once it has been destroyed.
    const Voice* Find(VoiceId voice) const;
    /// Every voice that was ever played (live ones and the recorded past), in start order.
    std::vector<Voice> Played() const;
    /// The voices sounding now, in start order.
    std::vector<Voice> Playing() const;
    Vector3 ListenerPosition() const { return listenerPosition_; }
    Quaternion ListenerRotation() const { return listenerRotation_; }
    void SetHistoryLimit(std::size_t limit);

  private:
    Voice* FindLive(VoiceId voice);
    void End(Voice& voice, Ending ending);

    bool open_ = false;
    double clock_ = 0.0;
    VoiceId nextId_ = 1;
    std::vector<Voice> live_;
    std::deque<Voice> history_;
    std::size_t historyLimit_ = kDefaultHistoryLimit;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_;
};

}  // namespace aero
