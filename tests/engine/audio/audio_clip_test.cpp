/*
 * Checks clips whose samples come from a callback. The declared frame count answers questions of
 * length straight away, while the callback waits for the first read and is not run again after it.
 * A callback that returns the wrong number of samples fails at that read, whereas a zero rate is
 * refused at creation.
 */
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace aero::test {
namespace {

TEST(AudioClipTest, DeferredClipKnowsItsLengthAndMakesItsSamplesOnceWhenFirstRead) {
    int made = 0;
    auto clip = AudioClip::Deferred("tone", 4410, [&made] {
        ++made;
        return std::vector<float>(4410, 0.25f);
    });
    EXPECT_EQ(clip->FrameCount(), 4410u);
    EXPECT_DOUBLE_EQ(clip->Length(), 0.1);
    EXPECT_EQ(clip->Channels(), 1);
    EXPECT_EQ(made, 0) << "nothing is made before the samples are read";

    // Four threads race for the first read; the counter is a plain int, so it is checked after the
    // joins.
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i) {
        readers.emplace_back([&clip] { clip->FloatSamples(); });
    }
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(made, 1) << "readers on several threads share one making";
    ASSERT_EQ(clip->FloatSamples().size(), 4410u);
    EXPECT_EQ(clip->FloatSamples()[4409], 0.25f);
}

TEST(AudioClipTest, DeferredClipRefusesAMakerThatBreaksItsLength) {
    auto clip = AudioClip::Deferred("short", 100, [] { return std::vector<float>(99, 0.f); });
    EXPECT_THROW(clip->FloatSamples(), std::logic_error);
    EXPECT_THROW(AudioClip::Deferred(
                     "no rate", 10, [] { return std::vector<float>(10); }, 0),
                 std::invalid_argument);
}

}  // namespace
}  // namespace aero::test
