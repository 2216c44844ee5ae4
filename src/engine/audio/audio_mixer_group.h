#pragma once

#include <memory>
#include <string>

namespace aero {

/// One bus of an AudioMixer. Its level is in decibels; what it passes on is its own linear gain
/// times that of every group above it, up to the mixer's "Master". A duck cuts a group for a while
/// (an ad over the game) on top of its level, which the settings own and which keeps its value,
/// so lifting the duck gives back exactly the mix they make, even if they changed meanwhile.
class AudioMixerGroup {
  public:
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    /// Groups are made by AudioMixer::AddGroup; a child keeps its parent alive.
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    const std::string& Name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent_; }

    float Volume() const { return volumeDb_; }
    /// Clamped to [-80, +20] dB.
    void SetVolume(float decibels);
    /// The duck in dB, 0 (none) down to -80.
    float Duck() const { return duckDb_; }
    /// Clamped to [-80, 0] dB.
    void SetDuck(float decibels);

    /// This group's own linear gain: 10^(level / 20) times 10^(duck / 20).
    float Gain() const;
    /// The gain a voice routed here gets from the mixer: this group's times all its ancestors'.
    float EffectiveGain() const;

    /// 10^(dB / 20) after clamping to [-80, +20] dB, so -80 dB is 0.0001, not silence.
    static float DecibelsToGain(float decibels);
    /// 20 log10(gain), clamped to [-80, +20] dB; zero and negative gains give -80.
    static float GainToDecibels(float gain);

  private:
    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volumeDb_ = 0.0f;
    float duckDb_ = 0.0f;
};

}  // namespace aero
