/*
 * Creates clips through factories that validate their arguments before constructing anything.
 * Clips made from samples take over the caller's vector, while a deferred clip stores a function
 * and its promised length. FloatSamples runs that function under a once flag, so concurrent first
 * readers share one result.
 */
#include "engine/audio/audio_clip.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace aero {

namespace {

void Validate(const std::string& name, std::size_t sampleCount, int channels, int frequency) {
    // Must come first: the channel count is the divisor both in the check below and in the
    // constructor, where zero would be undefined.
    if (channels != 1 && channels != 2) {
        throw std::invalid_argument("audio clip '" + name + "': channels must be 1 or 2");
    }
    if (frequency <= 0) {
        throw std::invalid_argument("audio clip '" + name + "': frequency must be positive");
    }
    // Seven samples in two channels leave a remainder of 1 and are refused; mono passes with any
    // count, including zero.
    if (sampleCount % static_cast<std::size_t>(channels) != 0) {
        throw std::invalid_argument("audio clip '" + name +
                                    "': stereo samples must come in left/right pairs");
    }
}

}  // namespace

AudioClip::AudioClip(std::string name, SampleFormat format, int channels, int frequency,
                     std::size_t sampleCount)
    : name_(std::move(name)),
      format_(format),
      channels_(channels),
      frequency_(frequency),
      frames_(sampleCount / static_cast<std::size_t>(channels)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples,
                                                  int channels, int frequency) {
    // Validation reads the name and the size, so it has to precede the moves below.
    Validate(name, samples.size(), channels, frequency);
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), SampleFormat::Float32, channels, frequency, samples.size()));
    clip->floatSamples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples, int channels,
                                                  int frequency) {
    Validate(name, samples.size(), channels, frequency);
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), SampleFormat::Int16, channels, frequency, samples.size()));
    clip->int16Samples_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, std::size_t frames,
                                               std::function<std::vector<float>()> make,
                                               int frequency) {
    Validate(name, frames, 1, frequency);
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), SampleFormat::Float32, 1, frequency, frames));
    clip->make_ = std::move(make);
    clip->deferred_ = true;
    return clip;
}

std::span<const float> AudioClip::FloatSamples() const {
    if (deferred_) {
        // If make_ throws or returns the wrong count, std::call_once leaves the flag unset, so the
        // exception reaches this caller and the next read tries again.
        std::call_once(made_, [this] {
            std::vector<float> samples = make_();
            if (samples.size() != frames_) {
                throw std::logic_error("audio clip '" + name_ + "': made " +
                                       std::to_string(samples.size()) + " samples, not " +
                                       std::to_string(frames_));
            }
            floatSamples_ = std::move(samples);
            // Cleared only after success, because a retry still needs the function; this also
            // frees whatever it captured.
            make_ = nullptr;
        });
    }
    return floatSamples_;
}

}  // namespace aero
