#include "assets/soundbank/sound_bank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace aero {
namespace {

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

double MidiToFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

double Decay(double t, double tau) {
    return std::exp(-t / tau);
}

/// 0 → 1 over `seconds`, smoothly.
double Rise(double t, double seconds) {
    if (t >= seconds) {
        return 1.0;
    }
    const double x = t / seconds;
    return x * x * (3.0 - 2.0 * x);
}

/// A mono buffer being written at a design rate. A circular one wraps what runs past its end
/// round to its start, which is what makes the music loop seamless.
class Track {
  public:
    Track(double seconds, double rate, bool circular = false)
        : samples_(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0),
          rate_(rate),
          circular_(circular) {}
    Track(std::size_t frames, double rate, bool circular)
        : samples_(frames, 0.0), rate_(rate), circular_(circular) {}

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

void AddNote(Track& track, const Note& note, std::initializer_list<Partial> partials) {
    const double rate = track.Rate();
    const std::size_t begin = track.Frame(note.start);
    const std::size_t frames = track.Span(begin, note.duration);
    const double target = note.to > 0.0 ? note.to : note.from;
    for (const Partial& partial : partials) {
        Oscillator oscillator;
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / rate;
            double frequency = note.from;
            if (target != note.from) {
                const double x =
                    note.glideSeconds > 0.0 ? std::min(1.0, t / note.glideSeconds) : 1.0;
                frequency = note.from * std::pow(target / note.from, x);
            }
            if (note.vibratoDepth > 0.0) {
                frequency *= 1.0 + note.vibratoDepth * std::sin(kTwoPi * note.vibratoRate * t);
            }
            frequency *= partial.ratio;
            const double sample = oscillator.Next(frequency, rate);
            // Partials above the design rate's band would fold back as harsh tones.
            if (frequency >= 0.45 * rate) {
                continue;
            }
            const double left = note.duration - t;
            const double envelope = Rise(t, note.attack) * Decay(t, note.decay) *
                                    (left < note.release ? Rise(left, note.release) : 1.0);
            track.Add(begin + i, sample * partial.amplitude * envelope * note.amplitude);
        }
    }
}

/// Raised-cosine fades at both ends of a one-shot, so it neither starts nor stops with a click.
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

std::shared_ptr<AudioClip> MakeClip(std::string name, Track& track, double peak) {
    const std::vector<double>& s = track.Samples();
    double loudest = 0.0;
    for (double x : s) {
        loudest = std::max(loudest, std::abs(x));
    }
    const double gain = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<float> samples(s.size());
    std::transform(s.begin(), s.end(), samples.begin(),
                   [gain](double x) { return static_cast<float>(x * gain); });
    return AudioClip::FromSamples(std::move(name), std::move(samples), 1,
                                  AudioClip::kDefaultFrequency);
}

/// The design rate of a clip meant to be played at `pitch`: what the listener hears at
/// `pitch` is then the design itself.
double DesignRate(float pitch) {
    return kOutputRate * static_cast<double>(pitch);
}

// Weapons -----------------------------------------------------------------------------------

/// A short punchy shot: a bright crack, a band of noise for the report, a falling low thump and
/// a brief tail. `tune` shifts the whole shot up or down a little.
Track GunShot(std::uint32_t seed, double tune, double rate) {
    Track track(0.18, rate);
    Noise noise(seed);
    OnePoleLowPass crackSmoothing(3000.0, rate);
    OnePoleLowPass tailFilter(700.0, rate);
    StateVariableFilter report;
    Oscillator thump;
    std::vector<double>& s = track.Samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double w = noise.Next();
        const double crack = (w - crackSmoothing.Process(w)) * Decay(t, 0.004) * 0.9;
        const double body = report.Process(w, 1700.0 * tune, 0.9, rate).band * Decay(t, 0.028);
        const double low =
            thump.Next(tune * (55.0 + 140.0 * Decay(t, 0.018)), rate) * Decay(t, 0.05);
        const double tail = tailFilter.Process(w) * Decay(t, 0.06) * 1.5;
        s[i] = crack + 1.6 * body + low + tail;
    }
    SoftClip(track, 1.4);
    FadeEdges(track, 0.0005, 0.04);
    return track;
}

/// The launch of a missile: an ignition pop, then a hiss whose band sweeps up as the motor
/// lights and falls away as it leaves, over a low rumble.
Track MissileWhoosh(std::uint32_t seed, double rate) {
    constexpr double kLength = 1.1;
    Track track(kLength, rate);
    Noise noise(seed);
    StateVariableFilter hiss;
    OnePoleLowPass rumble1(180.0, rate);
    OnePoleLowPass rumble2(180.0, rate);
    Oscillator pop;
    std::vector<double>& s = track.Samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double w = noise.Next();
        const double sweep = t < 0.18 ? t / 0.18 : Decay(t - 0.18, 0.35);
        const double band = hiss.Process(w, 350.0 + 2400.0 * sweep, 2.0, rate).band;
        const double low = rumble2.Process(rumble1.Process(w));
        const double fall = std::pow(std::max(0.0, 1.0 - (t - 0.06) / (kLength - 0.06)), 1.6);
        const double envelope = Rise(t, 0.06) * (t < 0.06 ? 1.0 : fall);
        const double ignition = pop.Next(45.0 + 50.0 * Decay(t, 0.03), rate) * Decay(t, 0.05);
        s[i] = (2.5 * band + 6.0 * low) * envelope + 0.7 * ignition;
    }
    SoftClip(track, 1.2);
    FadeEdges(track, 0.001, 0.05);
    return track;
}

/// A deep explosion in layers: a falling sub thump, a rumble whose brightness dies away, a
/// sharp crack at the start and a crackle of debris. `scale` stretches every decay.
Track Explosion(std::uint32_t seed, double seconds, double scale) {
    const double rate = kOutputRate;
    Track track(seconds, rate);
    Noise noise(seed);
    Noise grains(seed * 7919u + 1u);
    StateVariableFilter rumble;
    OnePoleLowPass body1(400.0, rate);
    OnePoleLowPass body2(400.0, rate);
    OnePoleLowPass crackSmoothing(2500.0, rate);
    StateVariableFilter debrisTone;
    Oscillator sub;
    double grain = 0.0;
    const double grainFade = std::exp(-1.0 / (0.004 * rate));
    std::vector<double>& s = track.Samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double w = noise.Next();
        const double low =
            sub.Next(32.0 + 45.0 * Decay(t, 0.25 * scale), rate) * Decay(t, 0.5 * scale);
        const double roar =
            rumble.Process(w, 120.0 + 2200.0 * Decay(t, 0.25 * scale), 0.8, rate).low *
            Decay(t, 0.6 * scale);
        const double weight = body2.Process(body1.Process(w)) * 4.0 * Decay(t, 0.75 * scale);
        const double crack = (w - crackSmoothing.Process(w)) * Decay(t, 0.012);
        if (grains.Unit() < 0.004 * Decay(t, 0.6 * scale)) {
            grain = 0.3 + 0.7 * grains.Unit();
        }
        grain *= grainFade;
        const double debris = debrisTone.Process(w * grain, 2500.0, 1.2, rate).band;
        s[i] = Rise(t, 0.004) * (1.0 * low + 1.5 * roar + weight + 0.9 * crack + 1.2 * debris);
    }
    SoftClip(track, 1.2);
    FadeEdges(track, 0.0005, 0.25);
    return track;
}

/// A hit on a hull: a short knock with a metallic ring.
Track HitImpact(std::uint32_t seed) {
    const double rate = kOutputRate;
    Track track(0.22, rate);
    Noise noise(seed);
    OnePoleLowPass smoothing(5000.0, rate);
    Oscillator knock;
    std::vector<double>& s = track.Samples();
    for (std::size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double ring = 0.5 * std::sin(kTwoPi * 2150.0 * t) +
                            0.35 * std::sin(kTwoPi * 3390.0 * t) +
                            0.25 * std::sin(kTwoPi * 4870.0 * t);
        s[i] = knock.Next(80.0 + 120.0 * Decay(t, 0.015), rate) * Decay(t, 0.035) +
               0.5 * ring * Decay(t, 0.05) +
               0.8 * smoothing.Process(noise.Next()) * Decay(t, 0.008);
    }
    FadeEdges(track, 0.0005, 0.03);
    return track;
}

// Pickups -----------------------------------------------------------------------------------

/// A bright two-note chime, the second a fourth above the first.
Track CoinChime() {
    Track track(0.55, kOutputRate);
    const std::initializer_list<Partial> bell = {
        {1.0, 1.0}, {2.0, 0.35}, {3.0, 0.12}, {4.16, 0.06}};
    AddNote(track,
            {.start = 0.0,
             .duration = 0.085,
             .from = 987.77,
             .attack = 0.0015,
             .decay = 0.1,
             .release = 0.01},
            bell);
    AddNote(track,
            {.start = 0.075,
             .duration = 0.47,
             .from = 1318.51,
             .attack = 0.0015,
             .decay = 0.14,
             .release = 0.05},
            bell);
    FadeEdges(track, 0.0, 0.01);
    return track;
}

/// A warm rising tone: a major arpeggio climbing an octave over a soft glide.
Track HealthRise() {
    Track track(0.85, kOutputRate);
    const std::initializer_list<Partial> warm = {{1.0, 1.0}, {2.0, 0.25}, {3.0, 0.08}};
    const double notes[] = {392.0, 493.88, 587.33, 783.99};  // G4 B4 D5 G5
    for (int i = 0; i < 4; ++i) {
        AddNote(track,
                {.start = 0.09 * i,
                 .duration = i == 3 ? 0.55 : 0.45,
                 .from = notes[i],
                 .attack = 0.012,
                 .decay = 0.3,
                 .release = 0.08,
                 .amplitude = 0.8,
                 .vibratoRate = 5.5,
                 .vibratoDepth = 0.003},
                warm);
    }
    AddNote(track,
            {.start = 0.0,
             .duration = 0.6,
             .from = 196.0,
             .to = 392.0,
             .glideSeconds = 0.5,
             .attack = 0.05,
             .decay = 0.6,
             .release = 0.15,
             .amplitude = 0.35},
            {{1.0, 1.0}, {2.0, 0.2}});
    FadeEdges(track, 0.0, 0.01);
    return track;
}

// Interface ---------------------------------------------------------------------------------

/// A soft click: a dull tick with a little tone in it.
void AddClick(Track& track, double amplitude) {
    Noise noise(0xc11c4u);
    OnePoleLowPass smoothing(3000.0, track.Rate());
    const std::size_t frames = track.Span(0, 0.06);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / track.Rate();
        const double tick = smoothing.Process(noise.Next()) * Decay(t, 0.0025);
        const double tone = 0.6 * std::sin(kTwoPi * 1400.0 * t) * Decay(t, 0.008) +
                            0.5 * std::sin(kTwoPi * 520.0 * t) * Decay(t, 0.015);
        track.Add(i, amplitude * (1.2 * tick + tone));
    }
}

Track ButtonDefault() {
    Track track(0.06, kOutputRate);
    AddClick(track, 1.0);
    FadeEdges(track, 0.0003, 0.01);
    return track;
}

Track ButtonPositive() {
    Track track(0.17, kOutputRate);
    AddClick(track, 0.6);
    const std::initializer_list<Partial> soft = {{1.0, 1.0}, {2.0, 0.15}};
    AddNote(track, {.start = 0.0, .duration = 0.07, .from = 880.0, .decay = 0.04}, soft);
    AddNote(track, {.start = 0.055, .duration = 0.11, .from = 1320.0, .decay = 0.05}, soft);
    FadeEdges(track, 0.0003, 0.01);
    return track;
}

Track ButtonNegative() {
    Track track(0.17, kOutputRate);
    AddClick(track, 0.6);
    AddNote(track,
            {.start = 0.0,
             .duration = 0.17,
             .from = 560.0,
             .to = 360.0,
             .glideSeconds = 0.12,
             .decay = 0.06,
             .release = 0.03},
            {{1.0, 1.0}, {3.0, 0.2}});
    FadeEdges(track, 0.0003, 0.01);
    return track;
}

Track Notification() {
    Track track(0.42, kOutputRate);
    const std::initializer_list<Partial> chime = {{1.0, 1.0}, {2.0, 0.2}, {3.01, 0.05}};
    AddNote(track, {.start = 0.0, .duration = 0.2, .from = 783.99, .decay = 0.12, .release = 0.04},
            chime);
    AddNote(track,
            {.start = 0.09, .duration = 0.33, .from = 1046.5, .decay = 0.15, .release = 0.06},
            chime);
    FadeEdges(track, 0.0, 0.01);
    return track;
}

Track UiRise() {
    Track track(0.32, kOutputRate);
    const std::initializer_list<Partial> soft = {{1.0, 1.0}, {2.0, 0.12}};
    AddNote(track,
            {.start = 0.0,
             .duration = 0.21,
             .from = 480.0,
             .to = 1440.0,
             .glideSeconds = 0.2,
             .attack = 0.015,
             .decay = 0.5,
             .release = 0.03,
             .amplitude = 0.7},
            soft);
    AddNote(track,
            {.start = 0.19, .duration = 0.13, .from = 1440.0, .decay = 0.05, .release = 0.03},
            soft);
    FadeEdges(track, 0.0, 0.01);
    return track;
}

// Music -------------------------------------------------------------------------------------

struct Chord {
    int bass;      // MIDI note of the bass root
    int tones[3];  // the chord, voice-led around middle C
};

void AddKick(Track& track, std::size_t at, std::uint32_t seed) {
    Noise noise(seed);
    OnePoleLowPass smoothing(2000.0, track.Rate());
    Oscillator body;
    const std::size_t frames = track.Span(at, 0.32);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / track.Rate();
        const double left = 0.32 - t;
        const double envelope = Rise(t, 0.001) * (left < 0.02 ? Rise(left, 0.02) : 1.0);
        const double thump =
            body.Next(48.0 + 110.0 * Decay(t, 0.028), track.Rate()) * Decay(t, 0.16);
        const double click = smoothing.Process(noise.Next()) * Decay(t, 0.003) * 0.6;
        track.Add(at + i, envelope * (thump + click));
    }
}

void AddSnare(Track& track, std::size_t at, std::uint32_t seed) {
    Noise noise(seed);
    StateVariableFilter band;
    const std::size_t frames = track.Span(at, 0.22);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / track.Rate();
        const double left = 0.22 - t;
        const double envelope = Rise(t, 0.001) * (left < 0.02 ? Rise(left, 0.02) : 1.0);
        const double rattle =
            band.Process(noise.Next(), 1900.0, 0.8, track.Rate()).band * 2.0 * Decay(t, 0.06);
        const double tone = std::sin(kTwoPi * 185.0 * t) * 0.5 * Decay(t, 0.04);
        track.Add(at + i, 0.45 * envelope * (rattle + tone));
    }
}

void AddHat(Track& track, std::size_t at, std::uint32_t seed, double amplitude) {
    Noise noise(seed);
    OnePoleLowPass smoothing(7000.0, track.Rate());
    const std::size_t frames = track.Span(at, 0.06);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / track.Rate();
        const double left = 0.06 - t;
        const double envelope = Rise(t, 0.0005) * (left < 0.01 ? Rise(left, 0.01) : 1.0);
        const double w = noise.Next();
        track.Add(at + i, amplitude * envelope * (w - smoothing.Process(w)) * Decay(t, 0.018));
    }
}

/// Four bars of I–V–vi–IV in C: four-on-the-floor kick, backbeat snare, off-beat hats, an
/// octave-jumping bass, a plucked sixteenth-note arpeggio and a soft pad.
Track MusicLoop() {
    const double rate = kOutputRate;
    const std::size_t beat =
        static_cast<std::size_t>(60 * AudioClip::kDefaultFrequency / SoundBank::kMusicTempo);
    Track track(beat * SoundBank::kMusicBeats, rate, true);
    const double beatSeconds = 60.0 / SoundBank::kMusicTempo;
    const Chord chords[] = {
        {36, {60, 64, 67}},  // C
        {43, {59, 62, 67}},  // G
        {45, {60, 64, 69}},  // Am
        {41, {60, 65, 69}},  // F
    };
    const int arpeggio[] = {0, 1, 2, 3, 2, 1, 2, 1};
    std::uint32_t seed = 1;
    for (int b = 0; b < SoundBank::kMusicBeats; ++b) {
        const std::size_t at = beat * static_cast<std::size_t>(b);
        const Chord& chord = chords[b / 4];
        AddKick(track, at, ++seed);
        if (b % 2 == 1) {
            AddSnare(track, at, ++seed);
        }
        AddHat(track, at + beat / 2, ++seed, 0.22);
        AddHat(track, at + beat / 4, ++seed, 0.08);
        AddHat(track, at + 3 * beat / 4, ++seed, 0.08);

        const double start = beatSeconds * b;
        // A sawtooth's first eight harmonics, rolled off a little faster than 1/k for a rounder
        // bass; few enough that none folds back.
        const std::initializer_list<Partial> saw = {{1, 1.0},   {2, 0.41},  {3, 0.24},  {4, 0.165},
                                                    {5, 0.123}, {6, 0.097}, {7, 0.079}, {8, 0.067}};
        for (int half = 0; half < 2; ++half) {
            AddNote(track,
                    {.start = start + half * beatSeconds / 2,
                     .duration = 0.2,
                     .from = MidiToFrequency(chord.bass + 12 * half),
                     .attack = 0.004,
                     .decay = 0.18,
                     .release = 0.025,
                     .amplitude = 0.5},
                    saw);
        }
        const int tones[] = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12,
                             chord.tones[0] + 24};
        for (int sixteenth = 0; sixteenth < 4; ++sixteenth) {
            const int step = (b % 2) * 4 + sixteenth;
            AddNote(track,
                    {.start = start + sixteenth * beatSeconds / 4,
                     .duration = 0.11,
                     .from = MidiToFrequency(tones[arpeggio[step]]),
                     .attack = 0.002,
                     .decay = 0.07,
                     .release = 0.02,
                     .amplitude = 0.16},
                    {{1, 1.0}, {2, 0.4}, {3, 0.25}, {4, 0.1}});
        }
        if (b % 4 == 0) {
            for (int tone : chord.tones) {
                for (double detune : {0.9985, 1.0015}) {
                    AddNote(track,
                            {.start = start,
                             .duration = 4 * beatSeconds + 0.15,
                             .from = MidiToFrequency(tone) * detune,
                             .attack = 0.12,
                             .decay = 3.0,
                             .release = 0.2,
                             .amplitude = 0.08},
                            {{1, 1.0}, {2, 0.3}, {3, 0.1}});
                }
            }
        }
    }
    SoftClip(track, 0.9);
    return track;
}

}  // namespace

const SoundBank& SoundBank::Shared() {
    static const SoundBank bank = Synthesize();
    return bank;
}

SoundBank SoundBank::Synthesize() {
    SoundBank bank;
    const double playerRate = DesignRate(kPlayerWeaponPitch);
    const double tunes[] = {0.94, 1.0, 1.06};
    for (std::uint32_t take = 0; take < 3; ++take) {
        const std::string suffix = std::to_string(take + 1);
        Track player = GunShot(101 + take, tunes[take], playerRate);
        bank.playerGunShots.push_back(MakeClip("player_gun_" + suffix, player, kEffectPeak));
        Track enemy = GunShot(201 + take, tunes[take] * 0.9, kOutputRate);
        bank.enemyGunShots.push_back(MakeClip("enemy_gun_" + suffix, enemy, kEffectPeak));
    }
    Track playerMissile = MissileWhoosh(301, playerRate);
    bank.playerMissileLaunch = MakeClip("player_missile_launch", playerMissile, kEffectPeak);
    Track enemyMissile = MissileWhoosh(302, kOutputRate);
    bank.enemyMissileLaunch = MakeClip("enemy_missile_launch", enemyMissile, kEffectPeak);
    Track explosion = Explosion(401, 2.5, 1.0);
    bank.explosion = MakeClip("explosion", explosion, kEffectPeak);

    Track coin = CoinChime();
    bank.coinCollect = MakeClip("coin_collect", coin, kEffectPeak);
    Track health = HealthRise();
    bank.healthCollect = MakeClip("health_collect", health, kEffectPeak);
    Track hit = HitImpact(501);
    bank.hitImpact = MakeClip("hit_impact", hit, kEffectPeak);

    Track buttonDefault = ButtonDefault();
    bank.buttonDefault = MakeClip("button_default", buttonDefault, kInterfacePeak);
    Track buttonPositive = ButtonPositive();
    bank.buttonPositive = MakeClip("button_positive", buttonPositive, kInterfacePeak);
    Track buttonNegative = ButtonNegative();
    bank.buttonNegative = MakeClip("button_negative", buttonNegative, kInterfacePeak);
    Track notification = Notification();
    bank.notification = MakeClip("notification", notification, kInterfacePeak);
    Track uiRise = UiRise();
    bank.uiRise = MakeClip("ui_rise", uiRise, kInterfacePeak);

    Track music = MusicLoop();
    bank.music = MakeClip("music_loop", music, kMusicPeak);
    return bank;
}

std::vector<std::shared_ptr<AudioClip>> SoundBank::AllClips() const {
    std::vector<std::shared_ptr<AudioClip>> clips = playerGunShots;
    clips.insert(clips.end(), enemyGunShots.begin(), enemyGunShots.end());
    for (const auto& clip :
         {playerMissileLaunch, enemyMissileLaunch, explosion, coinCollect, healthCollect, hitImpact,
          buttonDefault, buttonPositive, buttonNegative, notification, uiRise, music}) {
        clips.push_back(clip);
    }
    return clips;
}

}  // namespace aero
