#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer_group.h"

namespace aero {

/// A tree of groups rooted at "Master", with named parameters exposed for game code. Each exposed
/// parameter is the volume (dB) of one group.
///
/// The game runs on one mixer built by CreateGameMixer: "Master" with the children "Sfx" and
/// "Music", exposing "SfxVolume", "MusicVolume" and "MasterVolume". The settings panel's sound-
/// effect mixer and music mixer are both that one mixer, so one "Master" gives the whole mix its
/// headroom.
class AudioMixer {
  public:
    static constexpr const char* kMasterGroup = "Master";
    static constexpr const char* kSfxGroup = "Sfx";
    static constexpr const char* kMusicGroup = "Music";

    explicit AudioMixer(std::string name);

    static std::shared_ptr<AudioMixer> CreateGameMixer();

    const std::string& Name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& Master() const { return master_; }

    /// A new group under `parent` (the master when null). Throws std::invalid_argument when the
    /// name is taken or the parent belongs to another mixer.
    std::shared_ptr<AudioMixerGroup> AddGroup(std::string name,
                                              std::shared_ptr<AudioMixerGroup> parent = nullptr);
    /// Null when no group has that name.
    std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& Groups() const { return groups_; }

    /// Makes `parameter` stand for the volume of `group` (a group of this mixer).
    void ExposeParameter(std::string parameter, std::shared_ptr<AudioMixerGroup> group);
    /// Sets an exposed level in dB, clamped to [-80, +20]; false when no such parameter exists.
    bool SetFloat(std::string_view parameter, float decibels);
    /// The level in dB, or nothing when no such parameter exists.
    std::optional<float> GetFloat(std::string_view parameter) const;

  private:
    bool Owns(const AudioMixerGroup& group) const;

    std::string name_;
    std::shared_ptr<AudioMixerGroup> master_;
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
    std::map<std::string, std::shared_ptr<AudioMixerGroup>, std::less<>> exposed_;
};

}  // namespace aero
