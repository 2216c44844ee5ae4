#include "assets/soundbank/sound_bank.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "assets/soundbank/sound_synthesis.h"

namespace aero {
namespace {

using namespace synth;

constexpr double kGunShotSeconds = 0.18;
constexpr double kMissileSeconds = 1.1;
// A whole number of frames, so the loop point falls exactly on a bar line.
constexpr std::size_t kMusicBeatFrames =
    static_cast<std::size_t>(60 * AudioClip::kDefaultFrequency / SoundBank::kMusicTempo);

/// The size of the track a recipe writes.
struct Shape {
    std::size_t frames;
    double rate;
    bool circular = false;
};

Shape Seconds(double seconds, double rate = kOutputRate) {
    return {Track::FramesFor(seconds, rate), rate};
}

/// A clip that `recipe` writes into a fresh track of `shape` when it is first heard, normalized
/// to `peak`. Its length is known at once, so a program that never plays it never makes it.
std::shared_ptr<AudioClip> Deferred(std::string name, Shape shape, double peak,
                                    std::function<void(Track&)> recipe) {
    return AudioClip::Deferred(std::move(name), shape.frames,
                               [shape, peak, recipe = std::move(recipe)] {
                                   Track track(shape.frames, shape.rate, shape.circular);
                                   recipe(track);
                                   return Normalized(track, peak);
                               });
}

// Weapons -----------------------------------------------------------------------------------

/// A short punchy shot: a bright crack, a band of noise for the report, a falling low thump and
/// a brief tail. `tune` shifts the whole shot up or down a little.
void GunShot(Track& track, std::uint32_t seed, double tune) {
    const double rate = track.Rate();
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
}

/// The launch of a missile: an ignition pop, then a hiss whose band sweeps up as the motor
/// lights and falls away as it leaves, over a low rumble.
void MissileWhoosh(Track& track, std::uint32_t seed) {
    const double rate = track.Rate();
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
        const double fall =
            std::pow(std::max(0.0, 1.0 - (t - 0.06) / (kMissileSeconds - 0.06)), 1.6);
        const double envelope = Rise(t, 0.06) * (t < 0.06 ? 1.0 : fall);
        const double ignition = pop.Next(45.0 + 50.0 * Decay(t, 0.03), rate) * Decay(t, 0.05);
        s[i] = (2.5 * band + 6.0 * low) * envelope + 0.7 * ignition;
    }
    SoftClip(track, 1.2);
    FadeEdges(track, 0.001, 0.05);
}

/// A deep explosion in layers: a falling sub thump, a rumble whose brightness dies away, a
/// sharp crack at the start and a crackle of debris. `scale` stretches every decay.
void Explosion(Track& track, std::uint32_t seed, double scale) {
    const double rate = track.Rate();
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
}

/// A hit on a hull: a short knock with a metallic ring.
void HitImpact(Track& track, std::uint32_t seed) {
    const double rate = track.Rate();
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
}

// Pickups -----------------------------------------------------------------------------------

/// A bright two-note chime, the second a fourth above the first.
void CoinChime(Track& track) {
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
}

/// A warm rising tone: a major arpeggio climbing an octave over a soft glide.
void HealthRise(Track& track) {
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

void ButtonDefault(Track& track) {
    AddClick(track, 1.0);
    FadeEdges(track, 0.0003, 0.01);
}

void ButtonPositive(Track& track) {
    AddClick(track, 0.6);
    const std::initializer_list<Partial> soft = {{1.0, 1.0}, {2.0, 0.15}};
    AddNote(track, {.start = 0.0, .duration = 0.07, .from = 880.0, .decay = 0.04}, soft);
    AddNote(track, {.start = 0.055, .duration = 0.11, .from = 1320.0, .decay = 0.05}, soft);
    FadeEdges(track, 0.0003, 0.01);
}

void ButtonNegative(Track& track) {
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
}

void Notification(Track& track) {
    const std::initializer_list<Partial> chime = {{1.0, 1.0}, {2.0, 0.2}, {3.01, 0.05}};
    AddNote(track, {.start = 0.0, .duration = 0.2, .from = 783.99, .decay = 0.12, .release = 0.04},
            chime);
    AddNote(track,
            {.start = 0.09, .duration = 0.33, .from = 1046.5, .decay = 0.15, .release = 0.06},
            chime);
    FadeEdges(track, 0.0, 0.01);
}

void UiRise(Track& track) {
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
void MusicLoop(Track& track) {
    const std::size_t beat = kMusicBeatFrames;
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
        const double tune = tunes[take];
        bank.playerGunShots.push_back(
            Deferred("player_gun_" + suffix, Seconds(kGunShotSeconds, playerRate), kEffectPeak,
                     [take, tune](Track& t) { GunShot(t, 101 + take, tune); }));
        bank.enemyGunShots.push_back(
            Deferred("enemy_gun_" + suffix, Seconds(kGunShotSeconds), kEffectPeak,
                     [take, tune](Track& t) { GunShot(t, 201 + take, tune * 0.9); }));
    }
    bank.playerMissileLaunch =
        Deferred("player_missile_launch", Seconds(kMissileSeconds, playerRate), kEffectPeak,
                 [](Track& t) { MissileWhoosh(t, 301); });
    bank.enemyMissileLaunch = Deferred("enemy_missile_launch", Seconds(kMissileSeconds),
                                       kEffectPeak, [](Track& t) { MissileWhoosh(t, 302); });
    bank.explosion =
        Deferred("explosion", Seconds(2.5), kEffectPeak, [](Track& t) { Explosion(t, 401, 1.0); });

    bank.coinCollect = Deferred("coin_collect", Seconds(0.55), kEffectPeak, CoinChime);
    bank.healthCollect = Deferred("health_collect", Seconds(0.85), kEffectPeak, HealthRise);
    bank.hitImpact =
        Deferred("hit_impact", Seconds(0.22), kEffectPeak, [](Track& t) { HitImpact(t, 501); });

    bank.buttonDefault = Deferred("button_default", Seconds(0.06), kInterfacePeak, ButtonDefault);
    bank.buttonPositive =
        Deferred("button_positive", Seconds(0.17), kInterfacePeak, ButtonPositive);
    bank.buttonNegative =
        Deferred("button_negative", Seconds(0.17), kInterfacePeak, ButtonNegative);
    bank.notification = Deferred("notification", Seconds(0.42), kInterfacePeak, Notification);
    bank.uiRise = Deferred("ui_rise", Seconds(0.32), kInterfacePeak, UiRise);

    bank.music = Deferred("music_loop", {kMusicBeatFrames * kMusicBeats, kOutputRate, true},
                          kMusicPeak, MusicLoop);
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
