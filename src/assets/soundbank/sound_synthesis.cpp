#include "assets/soundbank/sound_synthesis.h"

namespace aero::synth {

double MidiToFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double Decay(double t, double tau) {
    return std::exp(-t / tau);
}

double Rise(double t, double seconds) {
    if (t >= seconds) {
        return 1.0;
    }
    const double x = t / seconds;
    return x * x * (3.0 - 2.0 * x);
}

void AddNote(Track& track, const Note& note, std::initializer_list<Partial> partials) {
    const double rate = track.Rate();
    const std::size_t begin = track.Frame(note.start);
    const std::size_t frames = track.Span(begin, note.duration);
    const double target = note.to > 0.0 ? note.to : note.from;
    // The pitch curve and the envelope are the same for every partial: worked out once.
    std::vector<double> pitch(frames);
    std::vector<double> envelope(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        double frequency = note.from;
        if (target != note.from) {
            const double x = note.glideSeconds > 0.0 ? std::min(1.0, t / note.glideSeconds) : 1.0;
            frequency = note.from * std::pow(target / note.from, x);
        }
        if (note.vibratoDepth > 0.0) {
            frequency *= 1.0 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoRate * t);
        }
        pitch[i] = frequency;
        const double left = note.duration - t;
        envelope[i] = Rise(t, note.attack) * Decay(t, note.decay) *
                      (left < note.release ? Rise(left, note.release) : 1.0);
    }
    for (const Partial& partial : partials) {
        Oscillator oscillator;
        for (std::size_t i = 0; i < frames; ++i) {
            const double frequency = pitch[i] * partial.ratio;
            const double sample = oscillator.Next(frequency, rate);
            // Partials above the design rate's band would fold back as harsh tones.
            if (frequency >= 0.45 * rate) {
                continue;
            }
            track.Add(begin + i, sample * partial.amplitude * envelope[i] * note.amplitude);
        }
    }
}

void FadeEdges(Track& track, double fadeIn, double fadeOut) {
    std::vector<double>& s = track.Samples();
    const std::size_t in = std::min(track.Frame(fadeIn), s.size());
    const std::size_t out = std::min(track.Frame(fadeOut), s.size());
    for (std::size_t i = 0; i < in; ++i) {
        s[i] *= 0.5 - 0.5 * std::cos(kPi * static_cast<double>(i) / static_cast<double>(in));
    }
    for (std::size_t i = 0; i < out; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(out);
        s[s.size() - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * x);
    }
}

void SoftClip(Track& track, double drive) {
    for (double& x : track.Samples()) {
        x = std::tanh(drive * x);
    }
}

std::vector<float> Normalized(const Track& track, double peak) {
    const std::vector<double>& s = track.Samples();
    double loudest = 0.0;
    for (double x : s) {
        loudest = std::max(loudest, std::abs(x));
    }
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<float> samples(s.size());
    std::transform(s.begin(), s.end(), samples.begin(),
                   [gain](double x) { return static_cast<float>(x * gain); });
    return samples;
}

double DesignRate(float pitch) {
    return kOutputRate * static_cast<double>(pitch);
}

}  // namespace aero::synth
