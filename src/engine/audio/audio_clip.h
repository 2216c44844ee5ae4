#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

namespace aero {

/// A PCM sound held in memory (sounds are synthesized at load). Samples are interleaved when the
/// clip is stereo. Immutable once made, so one clip is shared by every source that plays it. A
/// deferred clip knows its length from the start and makes its samples when they are first read,
/// so a program that never hears it (the headless one) never pays for them.
class AudioClip {
  public:
    static constexpr int kDefaultFrequency = 44100;

    enum class SampleFormat { Float32, Int16 };

    /// Throws std::invalid_argument unless channels is 1 or 2, frequency is positive and the
    /// sample count is a whole number of frames. Float samples are nominally in [-1, 1].
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                  int channels = 1,
                                                  int frequency = kDefaultFrequency);
    static std::shared_ptr<AudioClip> FromSamples(std::string name,
                                                  std::vector<std::int16_t> samples,
                                                  int channels = 1,
                                                  int frequency = kDefaultFrequency);
    /// A mono float clip of `frames` samples that `make` produces on the first FloatSamples(),
    /// once, whichever thread asks first (the others wait). Throws std::invalid_argument as
    /// FromSamples does, and std::logic_error on that read when `make` returns another count.
    static std::shared_ptr<AudioClip> Deferred(std::string name, std::size_t frames,
                                               std::function<std::vector<float>()> make,
                                               int frequency = kDefaultFrequency);

    const std::string& Name() const { return name_; }
    SampleFormat Format() const { return format_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    /// Samples per channel.
    std::size_t FrameCount() const { return frames_; }
    /// Seconds at pitch 1.
    double Length() const { return static_cast<double>(frames_) / frequency_; }

    /// Empty unless the clip is of that format.
    std::span<const float> FloatSamples() const;
    std::span<const std::int16_t> Int16Samples() const { return int16Samples_; }

  private:
    AudioClip(std::string name, SampleFormat format, int channels, int frequency,
              std::size_t sampleCount);

    std::string name_;
    SampleFormat format_;
    int channels_;
    int frequency_;
    std::size_t frames_;
    mutable std::vector<float> floatSamples_;
    std::vector<std::int16_t> int16Samples_;
    bool deferred_ = false;
    // Held until a deferred clip has made its samples.
    mutable std::function<std::vector<float>()> make_;
    mutable std::once_flag made_;
};

}  // namespace aero
