#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "desktop/openal/openal_audio_device.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/diag/log.h"

// OpenAL Soft reads its configuration once per process, so every case runs its device in a fresh
// copy of this program: a death test in the "threadsafe" style re-executes it.
namespace aero::test {
namespace {

constexpr double kToneSeconds = 0.25;
constexpr double kToneHz = 440.0;
constexpr int kRate = AudioClip::kDefaultFrequency;
// Away from the origin, so a flat voice left at the world origin would be heard far off.
constexpr Vector3 kListenerAt{30, 0, -10};

std::shared_ptr<AudioClip> Tone(double seconds = kToneSeconds) {
    auto frames = static_cast<std::size_t>(std::lround(seconds * kRate));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        samples[i] = 0.8f * static_cast<float>(std::sin(2.0 * std::numbers::pi * kToneHz *
                                                        static_cast<double>(i) / kRate));
    }
    return AudioClip::FromSamples("tone", std::move(samples));
}

// Inside the child process gtest assertions cannot reach the parent; the message on stderr does.
#define CHILD_CHECK(cond)                                           \
    do {                                                            \
        if (!(cond)) {                                              \
            std::cerr << "child check failed: " #cond << std::endl; \
            std::_Exit(1);                                          \
        }                                                           \
    } while (0)

// The mix runs on OpenAL's thread at the pace of the output, so a voice ends in real time.
bool WaitUntilEnded(OpenALAudioDevice& device, AudioDevice::VoiceId voice) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        device.Update(0.0);
        if (!device.IsPlaying(voice)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct Wav {
    int channels = 0;
    int rate = 0;
    int bits = 0;
    bool pcm = false;
    std::vector<std::int16_t> samples;
};

std::uint32_t Le(const unsigned char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        v = (v << 8) | p[i];
    }
    return v;
}

Wav ReadWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    Wav wav;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        return wav;
    }
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + at;
        std::size_t size = Le(chunk + 4, 4);
        std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
            std::uint32_t tag = Le(bytes.data() + body, 2);
            wav.channels = static_cast<int>(Le(bytes.data() + body + 2, 2));
            wav.rate = static_cast<int>(Le(bytes.data() + body + 4, 4));
            wav.bits = static_cast<int>(Le(bytes.data() + body + 14, 2));
            // The extensible header carries the real format in its sub-format GUID.
            if (tag == 0xFFFE && body + 26 <= bytes.size()) {
                tag = Le(bytes.data() + body + 24, 2);
            }
            wav.pcm = tag == 1;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A writer that never closed leaves the size unset; take the rest of the file.
            std::size_t end = size == 0 || size == 0xFFFFFFFFu
                                  ? bytes.size()
                                  : std::min(bytes.size(), body + size);
            for (std::size_t i = body; i + 1 < end; i += 2) {
                wav.samples.push_back(static_cast<std::int16_t>(Le(bytes.data() + i, 2)));
            }
            return wav;
        }
        at = body + size + (size & 1);
    }
    return wav;
}

class OpenALDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The re-executed child must find the folder its parent made.
        if (const char* inherited = std::getenv("AERO_OPENAL_TEST_DIR")) {
            dir = inherited;
            return;
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "aero_openal_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        setenv("AERO_OPENAL_TEST_DIR", dir.c_str(), 1);
        owner = true;
    }
    void TearDown() override {
        if (owner) {
            unsetenv("AERO_OPENAL_TEST_DIR");
            std::filesystem::remove_all(dir);
        }
    }

    /// In the child: points OpenAL Soft at a config of its own and at the given drivers.
    void Configure(const std::string& drivers, const std::string& extra = "") const {
        std::filesystem::path conf = dir / "alsoft.conf";
        std::ofstream(conf) << "[general]\ndrivers=" << drivers << "\n" << extra;
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        setenv("ALSOFT_DRIVERS", drivers.c_str(), 1);
    }

    std::filesystem::path dir;
    bool owner = false;
};

struct Placement {
    const char* name;
    float listenerYaw;
    float spatialBlend;
    /// From the listener, in world axes.
    Vector3 position;
    /// Which output channel must carry more of the tone: -1 left, 0 balanced, 1 right.
    int louder;
    /// The louder channel's peak as a fraction of the clip's peak, within a tenth of itself.
    float peak;
};

void PrintTo(const Placement& c, std::ostream* os) {
    *os << c.name;
}

class OpenALWaveTest : public OpenALDeviceTest, public ::testing::WithParamInterface<Placement> {};

// The wave driver writes the final mix to a file, so what the device played can be read back.
TEST_P(OpenALWaveTest, TheMixHoldsTheToneOnTheExpectedSide) {
    const Placement& c = GetParam();
    std::filesystem::path wavPath = dir / "mix.wav";
    EXPECT_EXIT(
        {
            Configure("wave", "channels=stereo\nsample-type=int16\nhrtf=false\n[wave]\nfile=" +
                                  wavPath.string() + "\n");
            OpenALAudioDevice device;
            CHILD_CHECK(device.Open());
            device.SetListener(kListenerAt, Quaternion::AngleAxis(c.listenerYaw, Vector3::Up()));
            AudioDevice::VoiceSettings settings;
            settings.spatialBlend = c.spatialBlend;
            settings.position = kListenerAt + c.position;
            settings.minDistance = 1.0f;
            settings.maxDistance = 100.0f;
            AudioDevice::VoiceId voice = device.CreateVoice(Tone(), settings);
            CHILD_CHECK(voice != 0);
            device.Play(voice);
            CHILD_CHECK(device.IsPlaying(voice));
            CHILD_CHECK(WaitUntilEnded(device, voice));
            device.Close();
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");

    Wav wav = ReadWav(wavPath);
    ASSERT_TRUE(wav.pcm) << c.name;
    ASSERT_EQ(wav.bits, 16) << c.name;
    ASSERT_EQ(wav.channels, 2) << c.name;
    ASSERT_GT(wav.rate, 0) << c.name;

    // Where the tone is: the frames whose louder channel passes a quarter of the mix's peak.
    std::size_t frames = wav.samples.size() / 2;
    double energy[2] = {0.0, 0.0};
    int peaks[2] = {0, 0};
    for (std::size_t f = 0; f < frames; ++f) {
        for (int ch = 0; ch < 2; ++ch) {
            int s = wav.samples[2 * f + ch];
            energy[ch] += double(s) * s;
            peaks[ch] = std::max(peaks[ch], std::abs(s));
        }
    }
    int channel = energy[1] > energy[0] ? 1 : 0;
    ASSERT_GT(peaks[channel], 0) << c.name << ": the mix is silent";
    int threshold = peaks[channel] / 4;
    std::size_t first = frames, last = 0;
    for (std::size_t f = 0; f < frames; ++f) {
        if (std::abs(int(wav.samples[2 * f + channel])) > threshold) {
            first = std::min(first, f);
            last = f;
        }
    }
    ASSERT_LT(first, last) << c.name;

    double heard = double(last - first + 1) / wav.rate;
    EXPECT_NEAR(heard, kToneSeconds, 0.03) << c.name;

    // Rising zero crossings of the louder channel give the pitch that reached the output.
    int rising = 0;
    for (std::size_t f = first + 1; f <= last; ++f) {
        if (wav.samples[2 * (f - 1) + channel] < 0 && wav.samples[2 * f + channel] >= 0) {
            ++rising;
        }
    }
    EXPECT_NEAR(rising / heard, kToneHz, kToneHz * 0.03) << c.name;

    double relative = peaks[channel] / (0.8 * 32767.0);
    EXPECT_NEAR(relative, c.peak, c.peak * 0.1) << c.name;

    double ratio = energy[1] / std::max(energy[0], 1.0);
    switch (c.louder) {
        case 1:
            EXPECT_GT(ratio, 2.0) << c.name;
            break;
        case -1:
            EXPECT_LT(ratio, 0.5) << c.name;
            break;
        default:
            EXPECT_NEAR(ratio, 1.0, 0.1) << c.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Placements, OpenALWaveTest,
    ::testing::Values(
        // OpenAL Soft pans a centred voice to about 0.6 on each of two speakers.
        Placement{"flat voice ignores its position", 0.0f, 0.0f, {5, 0, 0}, 0, 0.6f},
        Placement{"right of a listener facing +z", 0.0f, 1.0f, {5, 0, 0}, 1, 1.0f / 5.0f},
        Placement{"left of a listener facing +z", 0.0f, 1.0f, {-5, 0, 0}, -1, 1.0f / 5.0f},
        // Turned to face +x, the listener has +z on its left.
        Placement{"ahead in +z of a listener facing +x", 90.0f, 1.0f, {0, 0, 5}, -1, 1.0f / 5.0f},
        Placement{"at the min distance, ahead", 0.0f, 1.0f, {0, 0, 1}, 0, 0.6f},
        // Inverse distance from the min distance, clamped at the max distance (100 m).
        Placement{"20 m ahead", 0.0f, 1.0f, {0, 0, 20}, 0, 0.6f / 20.0f},
        Placement{"beyond the max distance", 0.0f, 1.0f, {0, 0, 400}, 0, 0.6f / 100.0f}),
    [](const auto& placement) { return "Case" + std::to_string(placement.index); });

TEST_F(OpenALDeviceTest, NullDriverOpensPlaysEndsAndCachesBuffers) {
    EXPECT_EXIT(
        {
            Configure("null");
            OpenALAudioDevice device;
            CHILD_CHECK(device.Open());
            CHILD_CHECK(device.CreateVoice(nullptr, {}) == 0);

            std::shared_ptr<AudioClip> clip = Tone(0.1);
            AudioDevice::VoiceSettings looping;
            looping.loop = true;
            AudioDevice::VoiceId shot = device.CreateVoice(clip, {});
            AudioDevice::VoiceId loop = device.CreateVoice(clip, looping);
            CHILD_CHECK(shot != 0 && loop != 0 && shot != loop);
            CHILD_CHECK(device.BufferCount() == 1);
            CHILD_CHECK(!device.IsPlaying(shot));

            device.Play(shot);
            device.Play(loop);
            device.SetListener({1, 2, 3}, Quaternion::AngleAxis(30.0f, Vector3::Up()));
            device.SetSpatialBlend(loop, 1.0f);
            device.SetPosition(loop, {4, 0, 4});
            device.SetGain(loop, 0.5f);
            device.SetPitch(loop, 2.0f);
            CHILD_CHECK(WaitUntilEnded(device, shot));
            CHILD_CHECK(device.IsPlaying(loop));

            device.Stop(loop);
            CHILD_CHECK(!device.IsPlaying(loop));
            device.Play(loop);
            CHILD_CHECK(device.IsPlaying(loop));

            // The buffer outlives its voices while the clip lives, and goes with the clip.
            device.DestroyVoice(shot);
            device.DestroyVoice(loop);
            CHILD_CHECK(device.VoiceCount() == 0);
            device.Update(0.0);
            CHILD_CHECK(device.BufferCount() == 1);
            clip.reset();
            device.Update(0.0);
            CHILD_CHECK(device.BufferCount() == 0);
            CHILD_CHECK(!device.IsPlaying(shot));

            device.Close();
            CHILD_CHECK(!device.IsOpen());
            CHILD_CHECK(device.CreateVoice(Tone(0.1), {}) == 0);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(OpenALDeviceTest, NoUsableDriverFallsBackToTheNullBackEndWithOneLogLine) {
    EXPECT_EXIT(
        {
            Configure("nosuchdriver");
            CHILD_CHECK(!OpenALAudioDevice().Open());

            int warnings = 0;
            Log::SetSink([&](LogLevel, std::string_view) { ++warnings; });
            Engine engine;
            engine.Service<AudioSystem>().UseDevice(std::make_unique<OpenALAudioDevice>());
            CHILD_CHECK(engine.Service<AudioSystem>().NullBackend() != nullptr);
            Log::SetSink({});
            CHILD_CHECK(warnings == 1);
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace aero::test
