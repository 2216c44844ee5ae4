/*
 * Pins down the arithmetic of mixer levels and clip lengths. Levels go in as decibels, through a
 * named parameter or directly on a group, are held between -80 and 20 dB, and come out as a linear
 * gain of 10^(dB/20). The effective gain of a group multiplies its own gain by those of its
 * parents up to the master. A duck is a further factor, stored apart from the level.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "engine/audio/audio_clip.h"

namespace aero::test {
namespace {

TEST(AudioMixer, DecibelsMapToLinearGainWithinTheClampedRange) {
    struct Case {
        float decibels;
        float gain;
        float storedDecibels;
    };
    // -120 is stored as -80 and 35 as 20, so the gain stays between 0.0001 and 10. NAN has to land
    // at the bottom; comparisons with it are false, so a simple clamp could let it through.
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f},       {-6.0206f, 0.5f, -6.0206f}, {-20.0f, 0.1f, -20.0f},
        {-60.0f, 0.001f, -60.0f}, {-80.0f, 0.0001f, -80.0f},  {-120.0f, 0.0001f, -80.0f},
        {20.0f, 10.0f, 20.0f},    {35.0f, 10.0f, 20.0f},      {NAN, 0.0001f, -80.0f},
    };
    for (const Case& c : cases) {
        auto mixer = AudioMixer::CreateGameMixer();
        ASSERT_TRUE(mixer->SetFloat("SfxVolume", c.decibels));
        EXPECT_NEAR(*mixer->GetFloat("SfxVolume"), c.storedDecibels, 1e-4f) << "dB: " << c.decibels;
        EXPECT_NEAR(mixer->FindGroup("Sfx")->Gain(), c.gain, c.gain * 1e-4f)
            << "dB: " << c.decibels;
    }
}

TEST(AudioMixer, SliderValuesMapToDecibelsAndBack) {
    struct Case {
        float slider;
        float decibels;
    };
    const Case cases[] = {{1.0f, 0.0f},     {0.5f, -6.0206f}, {0.1f, -20.0f},
                          {0.001f, -60.0f}, {0.0f, -80.0f},   {-1.0f, -80.0f}};
    for (const Case& c : cases) {
        float decibels = AudioMixerGroup::GainToDecibels(c.slider);
        EXPECT_NEAR(decibels, c.decibels, 1e-3f) << "slider: " << c.slider;
        // Slider 0 is left out of the trip back: it becomes -80 dB, which returns as 0.0001 rather
        // than 0.
        if (c.slider >= 0.001f) {
            EXPECT_NEAR(AudioMixerGroup::DecibelsToGain(decibels), c.slider, c.slider * 1e-4f)
                << "slider: " << c.slider;
        }
    }
}

TEST(AudioMixer, GroupGainIsTheProductDownFromMaster) {
    auto mixer = AudioMixer::CreateGameMixer();
    mixer->SetFloat("MasterVolume", -6.0206f);
    mixer->SetFloat("SfxVolume", -20.0f);
    // Master's 0.5 times Sfx's 0.1 gives 0.05; Music sits at 0 dB and keeps the 0.5.
    EXPECT_NEAR(mixer->FindGroup("Sfx")->EffectiveGain(), 0.05f, 1e-5f);
    EXPECT_NEAR(mixer->FindGroup("Music")->EffectiveGain(), 0.5f, 1e-5f)
        << "sfx level must not reach music";

    auto weapons = mixer->AddGroup("Weapons", mixer->FindGroup("Sfx"));
    // The chain now has three factors: 0.5 * 0.1 * 0.5 = 0.025.
    weapons->SetVolume(-6.0206f);
    EXPECT_NEAR(weapons->EffectiveGain(), 0.025f, 1e-5f);
}

TEST(AudioMixer, ADuckCutsOnTopOfTheLevelWhichKeepsItsValue) {
    struct Case {
        float duck;
        float storedDuck;
        float factor;
    };
    // A duck can cut but not boost: 10 is held to 0 dB, and NAN gives the deepest cut.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},         {-6.0206f, -6.0206f, 0.5f}, {-80.0f, -80.0f, 0.0001f},
        {-120.0f, -80.0f, 0.0001f}, {10.0f, 0.0f, 1.0f},        {NAN, -80.0f, 0.0001f},
    };
    for (const Case& c : cases) {
        auto mixer = AudioMixer::CreateGameMixer();
        mixer->SetFloat("SfxVolume", -20.0f);
        mixer->Master()->SetDuck(c.duck);
        EXPECT_NEAR(mixer->Master()->Duck(), c.storedDuck, 1e-4f) << "duck: " << c.duck;
        EXPECT_NEAR(mixer->FindGroup("Sfx")->EffectiveGain(), 0.1f * c.factor, c.factor * 1e-5f)
            << "duck: " << c.duck;
        EXPECT_EQ(*mixer->GetFloat("MasterVolume"), 0.0f) << "the level is the settings' own";
        EXPECT_EQ(*mixer->GetFloat("SfxVolume"), -20.0f);
        mixer->Master()->SetDuck(0.0f);
        EXPECT_NEAR(mixer->FindGroup("Sfx")->EffectiveGain(), 0.1f, 1e-6f) << "duck: " << c.duck;
    }
}

TEST(AudioMixer, UnknownParametersAndBadGroupsAreRefused) {
    auto mixer = AudioMixer::CreateGameMixer();
    EXPECT_FALSE(mixer->SetFloat("sfxvolume", -10.0f)) << "names are exact";
    EXPECT_FALSE(mixer->GetFloat("Volume").has_value());
    EXPECT_THROW(mixer->AddGroup("Sfx"), std::invalid_argument);
    auto other = AudioMixer::CreateGameMixer();
    // A group is accepted as parent or parameter target only within its own mixer.
    EXPECT_THROW(mixer->AddGroup("Stray", other->Master()), std::invalid_argument);
    EXPECT_THROW(mixer->ExposeParameter("Stray", other->Master()), std::invalid_argument);
}

TEST(AudioClip, LengthComesFromFramesAndRate) {
    auto mono = AudioClip::FromSamples("mono", std::vector<float>(22050, 0.0f));
    EXPECT_DOUBLE_EQ(mono->Length(), 0.5);
    // 44100 samples over 2 channels are 22050 frames, half a second at the default rate.
    auto stereo = AudioClip::FromSamples("stereo", std::vector<std::int16_t>(44100, 0), 2);
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
    EXPECT_EQ(stereo->FrameCount(), 22050u);
    EXPECT_EQ(stereo->Format(), AudioClip::SampleFormat::Int16);
    EXPECT_TRUE(stereo->FloatSamples().empty());

    struct Bad {
        std::size_t samples;
        int channels;
        int frequency;
    };
    // In turn: three channels, 101 samples that do not split evenly over two channels, a zero
    // rate, and zero channels.
    const Bad bad[] = {{100, 3, 44100}, {101, 2, 44100}, {100, 1, 0}, {100, 0, 44100}};
    for (const Bad& b : bad) {
        EXPECT_THROW(
            AudioClip::FromSamples("bad", std::vector<float>(b.samples), b.channels, b.frequency),
            std::invalid_argument)
            << "samples " << b.samples << ", channels " << b.channels << ", rate " << b.frequency;
    }
}

}  // namespace
}  // namespace aero::test
