/*
 * Drives audio sources through whole engine frames and reads the outcome from the null back end,
 * which records each voice with its settings, clock times and ending. A source has one main voice,
 * restarted by Play, and a bounded set of one-shot voices beside it. A voice starts at once with
 * the settings of that moment, while later changes to the source or the mixer reach it when a
 * frame is stepped. The tests therefore step a frame between changing a value and reading it back
 * from a running voice.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/diag/log.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// A binary fraction, so frame clocks add up exactly.

std::shared_ptr<AudioClip> Clip(std::string name, double seconds) {
    // Rounded, not truncated, so a product that falls just below a whole number does not lose a
    // frame.
    auto frames = static_cast<std::size_t>(std::lround(seconds * AudioClip::kDefaultFrequency));
    return AudioClip::FromSamples(std::move(name), std::vector<float>(frames, 0.0f));
}

std::vector<std::string> ClipNames(const std::vector<NullAudioBackend::Voice>& voices) {
    std::vector<std::string> names;
    for (const auto& voice : voices) {
        names.push_back(voice.clip->Name());
    }
    return names;
}

class AudioSourceTest : public ::testing::Test {
  protected:
    // Playing on awake is switched off, so a voice appears when a test asks for one and the counts
    // of played voices stay exact.
    AudioSource& MakeSource(const char* name = "source") {
        GameObject* object = GameObject::Create(name);
        auto* source = object->AddComponent<AudioSource>();
        source->playOnAwake = false;
        return *source;
    }
    // Fetched anew on each call, because UseDevice can change the back end. It needs the system to
    // be running on the null one.
    NullAudioBackend& Null() { return *engine.Service<AudioSystem>().NullBackend(); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.Step(kBinaryFrame);
        }
    }

    Engine engine;
};

TEST_F(AudioSourceTest, OneShotsOverlapAndTheNinthStealsTheOldest) {
    AudioSource& source = MakeSource();
    // The frame between shots gives each its own start clock, so one of them is clearly the
    // oldest. With room for eight, the ninth ends shot0 at the same clock at which shot8 starts.
    for (int i = 0; i < AudioSource::kMaxOneShotVoices + 1; ++i) {
        source.PlayOneShot(Clip("shot" + std::to_string(i), 10.0));
        Frames(1);
    }
    EXPECT_EQ(source.OneShotCount(), AudioSource::kMaxOneShotVoices);
    EXPECT_EQ(ClipNames(Null().Playing()),
              (std::vector<std::string>{"shot1", "shot2", "shot3", "shot4", "shot5", "shot6",
                                        "shot7", "shot8"}));
    std::vector<NullAudioBackend::Voice> played = Null().Played();
    ASSERT_EQ(played.size(), 9u);
    EXPECT_EQ(played[0].clip->Name(), "shot0");
    EXPECT_EQ(played[0].ending, NullAudioBackend::Ending::Stopped);
    EXPECT_DOUBLE_EQ(played[0].endClock, played[8].startClock) << "stolen by the ninth";
}

TEST_F(AudioSourceTest, MainVoiceAndOneShotsAreSeparate) {
    AudioSource& source = MakeSource();
    source.clip = Clip("music", 10.0);
    source.loop = true;
    source.Play();
    source.PlayOneShot(Clip("click", 10.0));
    source.Play();  // restarts the clip; the one-shot keeps sounding
    EXPECT_EQ(ClipNames(Null().Playing()), (std::vector<std::string>{"click", "music"}));
    // Played also keeps voices that have ended: the first music voice, the click and the restarted
    // music make three.
    EXPECT_EQ(Null().Played().size(), 3u);
    // Stop silences the one-shot as well as the main voice, unlike the second Play above.
    source.Stop();
    EXPECT_TRUE(Null().Playing().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VoicesEndAfterClipLengthOverPitch) {
    struct Case {
        double length;
        float pitch;
        int framesToEnd;
    };
    // Frames to the end are length / pitch over a frame of 1/64 s: 0.5 s takes 32 frames, at
    // double pitch 16, at half pitch 64.
    const Case cases[] = {{0.5, 1.0f, 32}, {0.5, 2.0f, 16}, {0.5, 0.5f, 64}, {0.25, 1.0f, 16}};
    for (const Case& c : cases) {
        Engine fresh;
        // No engine is named here; the test counts on the object joining the fresh engine, since
        // its voice is looked up in that engine's back end.
        GameObject* object = GameObject::Create("source");
        auto* source = object->AddComponent<AudioSource>();
        auto& null = *fresh.Service<AudioSystem>().NullBackend();
        fresh.Step(kBinaryFrame);
        double start = fresh.Clock();
        source->pitch = c.pitch;
        source->PlayOneShot(Clip("clip", c.length));
        // Stops one frame short, so the voice must still sound at frame 31 of 32 and be over on
        // the next one.
        for (int i = 1; i < c.framesToEnd; ++i) {
            fresh.Step(kBinaryFrame);
        }
        EXPECT_TRUE(source->IsPlaying()) << "length " << c.length << ", pitch " << c.pitch;
        fresh.Step(kBinaryFrame);
        EXPECT_FALSE(source->IsPlaying()) << "length " << c.length << ", pitch " << c.pitch;
        ASSERT_EQ(null.Played().size(), 1u);
        NullAudioBackend::Voice voice = null.Played().front();
        EXPECT_EQ(voice.ending, NullAudioBackend::Ending::Finished);
        EXPECT_DOUBLE_EQ(voice.startClock, start);
        EXPECT_DOUBLE_EQ(voice.endClock, start + c.length / c.pitch)
            << "length " << c.length << ", pitch " << c.pitch;
    }
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlaying) {
    AudioSource& source = MakeSource();
    source.clip = Clip("music", 0.25);
    source.loop = true;
    source.Play();
    // The clip lasts 16 frames, so 100 frames take it through six full passes and into a seventh.
    Frames(100);
    EXPECT_TRUE(source.IsPlaying());
    source.loop = false;
    // The voice hears of it at the end of the next frame, then runs out within one more pass.
    Frames(17);
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, FinalGainIsVolumeTimesScaleTimesGroupTimesMaster) {
    AudioSystem& system = engine.Service<AudioSystem>();
    const auto& mixer = system.GameMixer();
    AudioSource& sfx = MakeSource("sfx");
    sfx.outputGroup = mixer->FindGroup(AudioMixer::kSfxGroup);
    AudioSource& music = MakeSource("music");
    music.outputGroup = mixer->FindGroup(AudioMixer::kMusicGroup);
    music.clip = Clip("song", 60.0);
    music.loop = true;
    music.volume = 0.5f;
    music.Play();

    sfx.volume = 0.5f;
    sfx.PlayOneShot(Clip("gun", 60.0), 0.8f);
    // Gives -1 when no playing voice has that clip. No expected gain is negative, so a missing
    // voice fails the check.
    auto gainOf = [&](const char* clip) {
        for (const auto& voice : Null().Playing()) {
            if (voice.clip->Name() == clip) {
                return voice.settings.gain;
            }
        }
        return -1.0f;
    };
    // Volume 0.5 times scale 0.8, with group and master still at 0 dB.
    EXPECT_FLOAT_EQ(gainOf("gun"), 0.4f);

    struct Step {
        const char* parameter;
        float decibels;
        float gun;
        float song;
    };
    // Levels carry over from row to row. In the third row the gun is 0.4 * 0.1 * 0.1 = 0.004 and
    // the song 0.5 * 0.5 * 0.1 = 0.025; the last row lifts the gun alone, back to 0.04.
    const Step steps[] = {
        {"SfxVolume", -20.0f, 0.04f, 0.5f},
        {"MusicVolume", -6.0206f, 0.04f, 0.25f},
        {"MasterVolume", -20.0f, 0.004f, 0.025f},
        {"SfxVolume", 0.0f, 0.04f, 0.025f},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(mixer->SetFloat(s.parameter, s.decibels));
        Frames(1);
        EXPECT_NEAR(gainOf("gun"), s.gun, s.gun * 1e-4f) << s.parameter << " = " << s.decibels;
        EXPECT_NEAR(gainOf("song"), s.song, s.song * 1e-4f) << s.parameter << " = " << s.decibels;
    }
    EXPECT_NEAR(sfx.FinalGain(0.8f), 0.04f, 1e-6f);
}

TEST_F(AudioSourceTest, OneShotKeepsItsVolumeAndPitchWhileTheMainVoiceFollows) {
    AudioSource& source = MakeSource();
    source.clip = Clip("engine", 60.0);
    source.loop = true;
    // Volume and pitch share one number, so a single expected value per clip checks both.
    source.volume = source.pitch = 0.4f;
    source.Play();
    source.PlayOneShot(Clip("gun", 60.0));
    // The gun already sounding must stay at 0.4, as a one-shot takes these values when it starts;
    // the main voice is brought to 0.9 by the next frame.
    source.volume = source.pitch = 0.9f;
    source.PlayOneShot(Clip("gun2", 60.0));
    Frames(1);
    struct Expect {
        const char* clip;
        float value;
    };
    const Expect expected[] = {{"engine", 0.9f}, {"gun", 0.4f}, {"gun2", 0.9f}};
    std::vector<NullAudioBackend::Voice> playing = Null().Playing();
    ASSERT_EQ(playing.size(), 3u);
    for (const Expect& e : expected) {
        bool found = false;
        for (const auto& voice : playing) {
            if (voice.clip->Name() == e.clip) {
                found = true;
                EXPECT_FLOAT_EQ(voice.settings.gain, e.value) << e.clip;
                EXPECT_FLOAT_EQ(voice.settings.pitch, e.value) << e.clip;
            }
        }
        EXPECT_TRUE(found) << e.clip;
    }
}

TEST_F(AudioSourceTest, VoicesFollowTheSourceAndTheListenerIsSent) {
    AudioSource& source = MakeSource();
    source.spatialBlend = 1.0f;
    source.transform().SetPosition({1, 2, 3});
    source.PlayOneShot(Clip("coin", 10.0));
    // Read before any frame is stepped: the voice must have its place from the start, not from the
    // first update.
    EXPECT_EQ(Null().Playing().front().settings.position, Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(Null().Playing().front().settings.spatialBlend, 1.0f);

    GameObject* camera = GameObject::Create("camera");
    camera->AddComponent<AudioListener>();
    camera->transform().SetPosition({0, 50, 0});
    // Place is treated differently from volume and pitch: a one-shot already sounding moves along
    // with its source.
    source.transform().SetPosition({4, 0, 0});
    Frames(1);
    EXPECT_EQ(Null().Playing().front().settings.position, Vector3(4, 0, 0));
    EXPECT_EQ(Null().ListenerPosition(), Vector3(0, 50, 0));
}

TEST_F(AudioSourceTest, EnablingPlaysOnAwakeAndDisablingSilences) {
    GameObject* object = GameObject::Create("ambience");
    // Made inactive before the component is added, so that playing on awake waits until the clip
    // is set.
    object->SetActive(false);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = Clip("wind", 10.0);
    source->PlayOneShot(Clip("ignored", 1.0));
    EXPECT_TRUE(Null().Played().empty()) << "an inactive source plays nothing";

    object->SetActive(true);
    EXPECT_TRUE(source->IsPlaying());
    source->PlayOneShot(Clip("gust", 10.0));
    object->SetActive(false);
    EXPECT_TRUE(Null().Playing().empty());
    EXPECT_EQ(ClipNames(Null().Played()), (std::vector<std::string>{"wind", "gust"}));

    // Without this flag, activating the object again does not bring back the voices that ended
    // with its deactivation.
    source->playOnAwake = false;
    object->SetActive(true);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceEndsItsVoices) {
    AudioSource& source = MakeSource();
    source.PlayOneShot(Clip("boom", 10.0));
    Destroy(&source.gameObject());
    Frames(1);
    EXPECT_TRUE(Null().Playing().empty());
    Frames(1);  // the system must not touch the deleted source
}

// Acts as the null back end in all but its name and its refusal to open, which forces the system
// onto its fallback.
class FailingDevice : public NullAudioBackend {
  public:
    std::string_view Name() const override { return "broken"; }
    bool Open() override { return false; }
};

TEST_F(AudioSourceTest, BackEndsThatCannotOpenFallBackToNullWithOneLogLine) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    AudioSystem& system = engine.Service<AudioSystem>();
    AudioSource& source = MakeSource();
    source.PlayOneShot(Clip("old", 10.0));

    system.UseDevice(std::make_unique<FailingDevice>());
    EXPECT_EQ(system.Device().Name(), "null");
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(source.IsPlaying()) << "voices of the old device are gone";

    // The sink refers to the local vector, so it has to be removed before the vector goes. The
    // checks above do not end the test when they fail, so this line is still reached.
    Log::SetSink({});

    source.PlayOneShot(Clip("new", 10.0));
    EXPECT_EQ(ClipNames(Null().Playing()), (std::vector<std::string>{"new"}));
}

}  // namespace
}  // namespace aero::test
