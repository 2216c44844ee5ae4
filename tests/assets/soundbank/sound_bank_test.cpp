/*
 * Checks the shared sound bank's clips as raw samples, then checks that the sound players send
 * those clips to the right mixer groups. The first half reads length, loudness, edges and loop
 * point straight from the sample data, using a table that pairs each clip with its playback pitch
 * and expected duration. The second half builds the players in an engine, sets a different level
 * on each mixer volume, and inspects the voices recorded by the null audio backend.
 */
#include "assets/soundbank/sound_bank.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/audio/audio_source.h"
#include "game/sound/game_sound.h"
#include "game/sound/sound_test_support.h"
#include "game/sound/ui_sound.h"
#include "scenes/sound_players.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

struct Level {
    float peak = 0.0f;
    double rms = 0.0;
};

// Dividing by the frame count gives a true mean square only for mono clips, where frames and
// samples are equal in number; the caller checks the channel count first. The sum is kept in
// double so that many small squares are not lost to rounding.
Level LevelOf(const AudioClip& clip) {
    Level level;
    double sum = 0.0;
    for (float s : clip.FloatSamples()) {
        level.peak = std::max(level.peak, std::abs(s));
        sum += static_cast<double>(s) * s;
    }
    level.rms = std::sqrt(sum / static_cast<double>(clip.FrameCount()));
    return level;
}

// Duration limits apply to the sound as heard, not as stored, which is why the pitch travels with
// the clip.
struct ClipCase {
    const char* name;
    std::shared_ptr<AudioClip> clip;
    /// The pitch it is played at, and the seconds it should last there.
    float pitch;
    double minSeconds;
    double maxSeconds;
};

// Twelve fixed rows, then one row per gun take, so added takes are picked up without editing the
// table. Any other new clip needs a row here, or the count no longer matches AllClips().
std::vector<ClipCase> ClipCases(const SoundBank& bank) {
    const float player = SoundBank::kPlayerWeaponPitch;
    std::vector<ClipCase> cases = {
        {"player missile", bank.playerMissileLaunch, player, 0.6, 1.5},
        {"enemy missile", bank.enemyMissileLaunch, 1.0f, 0.6, 1.5},
        {"explosion", bank.explosion, 1.0f, 1.0, 3.0},
        {"coin", bank.coinCollect, 1.0f, 0.2, 0.8},
        {"heart", bank.healthCollect, 1.0f, 0.3, 1.2},
        {"hit impact", bank.hitImpact, 1.0f, 0.05, 0.4},
        {"button default", bank.buttonDefault, 1.0f, 0.02, 0.15},
        {"button positive", bank.buttonPositive, 1.0f, 0.05, 0.3},
        {"button negative", bank.buttonNegative, 1.0f, 0.05, 0.3},
        {"notification", bank.notification, 1.0f, 0.1, 0.6},
        {"ui rise", bank.uiRise, 1.0f, 0.1, 0.5},
        {"music", bank.music, 1.0f, 4.0, 20.0},
    };
    for (const auto& shot : bank.playerGunShots) {
        cases.push_back({"player gun", shot, player, 0.05, 0.25});
    }
    for (const auto& shot : bank.enemyGunShots) {
        cases.push_back({"enemy gun", shot, 1.0f, 0.05, 0.25});
    }
    return cases;
}

TEST(SoundBankTest, EveryClipIsAudibleBoundedAndOfSensibleLength) {
    const SoundBank& bank = SoundBank::Shared();
    const std::vector<ClipCase> cases = ClipCases(bank);
    EXPECT_EQ(cases.size(), bank.AllClips().size()) << "every clip is checked";
    EXPECT_GE(bank.playerGunShots.size(), 2u);
    EXPECT_GE(bank.enemyGunShots.size(), 2u);
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops before the clip is dereferenced, just as the format check below stops before its
        // data is read as floats.
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->Frequency(), 44100);
        EXPECT_EQ(c.clip->Channels(), 1);
        ASSERT_EQ(c.clip->Format(), AudioClip::SampleFormat::Float32);
        // A higher pitch plays the samples faster and shortens the sound: 0.9 stored seconds at
        // pitch 1.5 are heard for 0.6.
        const double heard = c.clip->Length() / c.pitch;
        EXPECT_GE(heard, c.minSeconds);
        EXPECT_LE(heard, c.maxSeconds);
        const Level level = LevelOf(*c.clip);
        // An amplitude of 0.5 is 20·log10(0.5), about -6 dB. Together with the lower limit of
        // 0.25, about -12 dB, it holds all clips within a narrow band of peaks.
        EXPECT_LE(level.peak, 0.5f) << "-6 dBFS of headroom";
        EXPECT_GE(level.peak, 0.25f) << "normalized, not merely quiet";
        // The peak alone would accept a single spike in an otherwise silent clip; the RMS needs
        // energy across its length.
        EXPECT_GT(level.rms, 0.01) << "peak " << level.peak;
    }
}

TEST(SoundBankTest, OneShotsStartAndEndInSilenceSoTheyNeverClick) {
    const SoundBank& bank = SoundBank::Shared();
    for (const ClipCase& c : ClipCases(bank)) {
        // Music is left out because it loops: its ends have to meet each other rather than fade to
        // silence, which the loop test covers.
        if (c.clip == bank.music) {
            continue;
        }
        const auto samples = c.clip->FloatSamples();
        EXPECT_LE(std::abs(samples.front()), 0.01f) << c.name;
        // The tail has a limit ten times tighter than the start.
        EXPECT_LE(std::abs(samples.back()), 0.001f) << c.name;
    }
}

TEST(SoundBankTest, GunTakesDifferAndThePlayersSoundAsLongAtTheirPitch) {
    const SoundBank& bank = SoundBank::Shared();
    // Reads takes 0 and 1 of both guns, so each list needs at least two entries. The four-iterator
    // std::equal also treats takes of different length as different instead of reading past the
    // shorter one.
    for (const auto* takes : {&bank.playerGunShots, &bank.enemyGunShots}) {
        const auto first = (*takes)[0]->FloatSamples();
        const auto second = (*takes)[1]->FloatSamples();
        EXPECT_FALSE(std::equal(first.begin(), first.end(), second.begin(), second.end()));
    }
    // The player's clip is heard at its weapon pitch, so its stored length has to be that pitch
    // times the enemy's for the two to last equally long, here to within 10 ms.
    EXPECT_NEAR(bank.playerGunShots[0]->Length() / SoundBank::kPlayerWeaponPitch,
                bank.enemyGunShots[0]->Length(), 0.01);
}

TEST(SoundBankTest, MusicIsWholeBeatsAndLoopsWithoutAJump) {
    const AudioClip& music = *SoundBank::Shared().music;
    const auto s = music.FloatSamples();
    // Seconds times beats per minute over 60: a clip of 8 seconds at 120 would hold 16 beats. A
    // fraction of a beat left over would make the rhythm stumble at each repeat.
    const double beats = music.Length() * SoundBank::kMusicTempo / 60.0;
    EXPECT_DOUBLE_EQ(beats, SoundBank::kMusicBeats);
    double meanStep = 0.0;
    for (std::size_t i = 1; i < s.size(); ++i) {
        meanStep += std::abs(s[i] - s[i - 1]);
    }
    meanStep /= static_cast<double>(s.size() - 1);
    // When the clip repeats, the last sample is followed by the first, so this is the step heard
    // at the seam. The fixed limit bounds it outright, and the mean step relates it to how fast
    // the music itself moves.
    const float wrapStep = std::abs(s.front() - s.back());
    EXPECT_LE(wrapStep, 0.01f);
    EXPECT_LE(wrapStep, 2.0 * meanStep) << "the loop point steps no further than the music does";
}

class SoundPlayersTest : public ::testing::Test {
  protected:
    SoundPlayersTest() {
        BuildSoundPlayers(engine, bank);
        mixer = engine.Service<AudioSystem>().GameMixer();
        // Distinct levels, so a voice on the wrong group shows in its gain.
        mixer->SetFloat("SfxVolume", -6.0f);
        mixer->SetFloat("MusicVolume", -12.0f);
        mixer->SetFloat("MasterVolume", -3.0f);
        // One frame passes after the levels are set. The music test advances no time before it
        // expects a playing voice at its group's gain.
        clock.Frames(1);
    }

    const SoundBank& bank = SoundBank::Shared();
    // Members are initialised in the order they are declared, so the engine has to stand above the
    // clock that is built from it.
    Engine engine;
    FrameClock clock{engine};
    std::shared_ptr<AudioMixer> mixer;
};

TEST_F(SoundPlayersTest, EachTypePlaysItsBankClipOnTheSfxGroup) {
    ASSERT_NE(GameSound::instance, nullptr);
    ASSERT_NE(UISound::instance, nullptr);
    const float sfxGain = mixer->FindGroup(AudioMixer::kSfxGroup)->EffectiveGain();
    struct Case {
        const char* name;
        std::function<void()> play;
        std::shared_ptr<AudioClip> clip;
        float spatialBlend;
    };
    const Vector3 at{12, 410, -7};
    auto world = [&](GameSoundType type) {
        // The inner lambda copies the type and position, because it runs later from the case
        // table, after this call's parameter is gone.
        return [type, at] { GameSound::instance->PlaySound(type, at); };
    };
    auto ui = [](UISoundType type) { return [type] { UISound::instance->PlaySound(type); }; };
    const Case cases[] = {
        {"coin_collect", world(GameSoundType::coin_collect), bank.coinCollect, 1.0f},
        {"health_collect", world(GameSoundType::health_collect), bank.healthCollect, 1.0f},
        {"hit_impact", world(GameSoundType::hit_impact), bank.hitImpact, 1.0f},
        {"blast", world(GameSoundType::blast), bank.explosion, 1.0f},
        {"button_default", ui(UISoundType::button_default), bank.buttonDefault, 0.0f},
        {"button_positive", ui(UISoundType::button_positive), bank.buttonPositive, 0.0f},
        {"button_negative", ui(UISoundType::button_negative), bank.buttonNegative, 0.0f},
        {"notification", ui(UISoundType::notification), bank.notification, 0.0f},
        {"ui_rise", ui(UISoundType::ui_rise), bank.uiRise, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting before each play makes the check independent of voices started earlier, and a
        // sound that starts twice fails as surely as one that stays silent.
        const std::size_t before = NullBackendOf(engine).Played().size();
        c.play();
        const auto played = NullBackendOf(engine).Played();
        ASSERT_EQ(played.size(), before + 1);
        const auto& voice = played.back();
        EXPECT_EQ(voice.clip, c.clip);
        EXPECT_FLOAT_EQ(voice.settings.gain, sfxGain);
        EXPECT_FLOAT_EQ(voice.settings.pitch, 1.0f);
        EXPECT_FLOAT_EQ(voice.settings.spatialBlend, c.spatialBlend);
        EXPECT_FALSE(voice.settings.loop);
        // Position is compared just for the spatial sounds; the UI calls pass none.
        if (c.spatialBlend > 0.0f) {
            EXPECT_EQ(voice.settings.position, at);
        }
    }
}

TEST_F(SoundPlayersTest, MusicLoopsOnTheMusicGroupFromTheStart) {
    const auto playing = NullBackendOf(engine).Playing();
    ASSERT_EQ(playing.size(), 1u);
    const auto& voice = playing.front();
    EXPECT_EQ(voice.clip, bank.music);
    EXPECT_TRUE(voice.settings.loop);
    EXPECT_FLOAT_EQ(voice.settings.spatialBlend, 0.0f);
    EXPECT_FLOAT_EQ(voice.settings.gain,
                    mixer->FindGroup(AudioMixer::kMusicGroup)->EffectiveGain());
    // One and a half lengths ends in the middle of the second pass, when a clip that did not loop
    // would already have stopped.
    clock.Seconds(bank.music->Length() * 1.5);
    EXPECT_EQ(NullBackendOf(engine).Playing().size(), 1u) << "still playing after a full loop";
}

}  // namespace
}  // namespace aero::test
