/*
 * Keeps the groups in a flat list for lookup by name, while the tree itself lives in each group's
 * parent pointer. Exposed parameters map a name to a group, so SetFloat and GetFloat read and
 * write that group's own level and store no copy.
 */
#include "engine/audio/audio_mixer.h"

#include <stdexcept>

namespace aero {

AudioMixer::AudioMixer(std::string name)
    : name_(std::move(name)), master_(std::make_shared<AudioMixerGroup>(kMasterGroup, nullptr)) {
    // The master is listed like the others, so FindGroup finds it, its name counts as taken, and
    // Owns accepts it as a parent or parameter target.
    groups_.push_back(master_);
}

std::shared_ptr<AudioMixer> AudioMixer::CreateGameMixer() {
    auto mixer = std::make_shared<AudioMixer>("Game");
    mixer->ExposeParameter("SfxVolume", mixer->AddGroup(kSfxGroup));
    mixer->ExposeParameter("MusicVolume", mixer->AddGroup(kMusicGroup));
    mixer->ExposeParameter("MasterVolume", mixer->Master());
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name,
                                                      std::shared_ptr<AudioMixerGroup> parent) {
    if (FindGroup(name)) {
        throw std::invalid_argument("mixer '" + name_ + "' already has a group '" + name + "'");
    }
    // The master needs no ownership check. Both failure cases throw before the list is touched, so
    // a refused group leaves the mixer unchanged.
    if (!parent) {
        parent = master_;
    } else if (!Owns(*parent)) {
        throw std::invalid_argument("group '" + parent->Name() + "' is not in mixer '" + name_ +
                                    "'");
    }
    auto group = std::make_shared<AudioMixerGroup>(std::move(name), std::move(parent));
    groups_.push_back(group);
    return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& group : groups_) {
        if (group->Name() == name) {
            return group;
        }
    }
    return nullptr;
}

void AudioMixer::ExposeParameter(std::string parameter, std::shared_ptr<AudioMixerGroup> group) {
    if (!group || !Owns(*group)) {
        throw std::invalid_argument("parameter '" + parameter + "' must name a group of mixer '" +
                                    name_ + "'");
    }
    // Exposing a name again points it at the new group; the former group keeps its level.
    exposed_[std::move(parameter)] = std::move(group);
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        return false;
    }
    // The group clamps the value, so setting 30 still returns true and GetFloat then gives 20.
    it->second->SetVolume(decibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) {
        return std::nullopt;
    }
    return it->second->Volume();
}

bool AudioMixer::Owns(const AudioMixerGroup& group) const {
    for (const auto& own : groups_) {
        // Compares addresses, not names, so a group of the same name in another mixer is not
        // accepted.
        if (own.get() == &group) {
            return true;
        }
    }
    return false;
}

}  // namespace aero
