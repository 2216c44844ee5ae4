/*
 * Converts between decibels and linear gain and combines gains along the parent chain. Level and
 * duck are stored separately and multiplied on each read, so a change to a parent shows in the
 * next EffectiveGain of its children.
 */
#include "engine/audio/audio_mixer_group.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace aero {

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

void AudioMixerGroup::SetVolume(float decibels) {
    // NaN from a broken slider must not poison every voice below this group.
    volumeDb_ =
        std::isnan(decibels) ? kMinDecibels : Mathf::Clamp(decibels, kMinDecibels, kMaxDecibels);
}

void AudioMixerGroup::SetDuck(float decibels) {
    duckDb_ = std::isnan(decibels) ? kMinDecibels : Mathf::Clamp(decibels, kMinDecibels, 0.0f);
}

float AudioMixerGroup::Gain() const {
    // A level of -20 dB with a duck of -20 dB gives 0.1 times 0.1, or 0.01.
    return DecibelsToGain(volumeDb_) * DecibelsToGain(duckDb_);
}

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* group = this; group; group = group->parent_.get()) {
        gain *= group->Gain();
    }
    return gain;
}

float AudioMixerGroup::DecibelsToGain(float decibels) {
    float clamped =
        std::isnan(decibels) ? kMinDecibels : Mathf::Clamp(decibels, kMinDecibels, kMaxDecibels);
    return std::pow(10.0f, clamped / 20.0f);
}

float AudioMixerGroup::GainToDecibels(float gain) {
    // The negated comparison also catches NaN, which a plain gain <= 0 test would let through to
    // the logarithm.
    if (!(gain > 0.0f)) {
        return kMinDecibels;
    }
    return Mathf::Clamp(20.0f * std::log10(gain), kMinDecibels, kMaxDecibels);
}

}  // namespace aero
