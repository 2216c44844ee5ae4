#pragma once

// The building blocks the sound bank's recipes are written with: seeded noise, filters,
// oscillators, envelopes, additive notes and the buffer they write into.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace aero::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kOutputRate = AudioClip::kDefaultFrequency;

/// White noise in [-1, 1] from a fixed seed (xorshift32), so every build of the bank is the same
/// and synthesis never draws from the game's own generator.
class Noise {
  public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_ >> 8) * (2.0 / 16777215.0) - 1.0;
    }
    /// Uniform in [0, 1].
    double Unit() { return 0.5 * (Next() + 1.0); }

  private:
    std::uint32_t state_;
};

class OnePoleLowPass {
  public:
    OnePoleLowPass(double cutoff, double rate) { SetCutoff(cutoff, rate); }
    void SetCutoff(double cutoff, double rate) {
        a_ = 1.0 - std::exp(-kTwoPi * std::min(cutoff, 0.45 * rate) / rate);
    }
    double Process(double x) {
        y_ += a_ * (x - y_);
        return y_;
    }

  private:
    double a_ = 1.0;
    double y_ = 0.0;
};

/// A state-variable filter (trapezoidal, stays stable while its cutoff sweeps every sample).
class StateVariableFilter {
  public:
    struct Output {
        double low;
        double band;
        double high;
    };
    Output Process(double x, double cutoff, double q, double rate) {
        const double g = std::tan(kPi * std::min(cutoff, 0.45 * rate) / rate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2.0 * v1 - ic1_;
        ic2_ = 2.0 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }

  private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

/// A sine whose frequency may change every sample without jumps.
class Oscillator {
  public:
    double Next(double frequency, double rate) {
        const double value = std::sin(phase_);
        phase_ = std::fmod(phase_ + kTwoPi * frequency / rate, kTwoPi);
        return value;
    }

  private:
    double phase_ = 0.0;
};

double MidiToFrequency(int note);
double Decay(double t, double tau);
/// 0 → 1 over `seconds`, smoothly.
double Rise(double t, double seconds);

/// A mono buffer being written at a design rate. A circular one wraps what runs past its end
/// round to its start, which is what makes the music loop seamless.
class Track {
  public:
    Track(double seconds, double rate, bool circular = false)
        : samples_(FramesFor(seconds, rate), 0.0), rate_(rate), circular_(circular) {}
    Track(std::size_t frames, double rate, bool circular)
        : samples_(frames, 0.0), rate_(rate), circular_(circular) {}

    /// The frames a track of `seconds` at `rate` holds.
    static std::size_t FramesFor(double seconds, double rate) {
        return static_cast<std::size_t>(std::lround(seconds * rate));
    }

    double Rate() const { return rate_; }
    std::size_t Size() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    std::size_t Frame(double seconds) const {
        return static_cast<std::size_t>(std::lround(seconds * rate_));
    }
    void Add(std::size_t index, double value) {
        if (circular_) {
            samples_[index % samples_.size()] += value;
        } else if (index < samples_.size()) {
            samples_[index] += value;
        }
    }
    /// Frames from `start` that a sound of `seconds` may write.
    std::size_t Span(std::size_t start, double seconds) const {
        const std::size_t wanted = Frame(seconds);
        if (circular_) {
            return std::min(wanted, samples_.size());
        }
        return start >= samples_.size() ? 0 : std::min(wanted, samples_.size() - start);
    }
    std::vector<double>& Samples() { return samples_; }
    const std::vector<double>& Samples() const { return samples_; }

  private:
    std::vector<double> samples_;
    double rate_;
    bool circular_;
};

struct Partial {
    double ratio;
    double amplitude;
};

/// One pitched note: additive partials on a glide from `from` to `to` Hz (exponential over
/// `glideSeconds`), with an attack, an exponential decay and a short release at its end, so it
/// starts and stops without clicks.
struct Note {
    double start = 0.0;
    double duration = 0.2;
    double from = 440.0;
    double to = 0.0;  // 0: no glide
    double glideSeconds = 0.0;
    double attack = 0.003;
    double decay = 0.2;
    double release = 0.02;
    double amplitude = 1.0;
    double vibratoRate = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
};

void AddNote(Track& track, const Note& note, std::initializer_list<Partial> partials);
/// Raised-cosine fades at both ends of a one-shot, so it neither starts nor stops with a click.
void FadeEdges(Track& track, double fadeIn, double fadeOut);
void SoftClip(Track& track, double drive);
/// The track as float samples scaled so that its loudest one reaches `peak`.
std::vector<float> Normalized(const Track& track, double peak);
/// The design rate of a clip meant to be played at `pitch`: what the listener hears at
/// `pitch` is then the design itself.
double DesignRate(float pitch);

}  // namespace aero::synth
