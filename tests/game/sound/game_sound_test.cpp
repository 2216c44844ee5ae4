/*
 * Checks how the positional sound player spreads one-shots over a ring of five child sources and
 * picks a clip by sound type, with the null audio back end recording the voices. The player needs
 * its clip list, then SetupGameSound for the sources, then a frame to start it. After that,
 * PlaySound moves the current source to the given point, plays the clip listed for the type if
 * there is one, and steps on to the next source.
 */
#include "game/sound/game_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/sound/sound_test_support.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class GameSoundTest : public ::testing::Test {
  protected:
    /// A started player with the five sources of SetupGameSound.
    GameSound& MakePlayer(std::vector<GameTypeClip> clips) {
        auto* player = GameObject::Create("GameSound")->AddComponent<GameSound>();
        // The clips must be in place before the frame below, because the lookup by type is still
        // empty until the player has started.
        player->typeClips = std::move(clips);
        player->SetupGameSound();
        clock.Frames(1);
        return *player;
    }
    NullAudioBackend& Null() { return NullBackendOf(engine); }

    Engine engine;
    FrameClock clock{engine};
};

TEST_F(GameSoundTest, SixPickupsUseTheRingInTurnAndTheSixthMovesTheFirstSource) {
    GameSound& player = MakePlayer({{GameSoundType::coin_collect, SilentClip("coin")}});
    ASSERT_EQ(player.maxIndex, 5);
    const Vector3 pickups[] = {{10, 0, 1}, {20, 0, 2}, {30, 0, 3},
                               {40, 0, 4}, {50, 0, 5}, {60, 0, 6}};
    for (const Vector3& at : pickups) {
        player.PlaySound(GameSoundType::coin_collect, at);
        // Guards the next line, since back() on an empty vector is undefined.
        ASSERT_FALSE(Null().Playing().empty());
        EXPECT_EQ(Null().Playing().back().settings.position, at) << "heard where it happened";
    }
    // The index names the source to be used next: six calls on five sources wrap round to 6 % 5 =
    // 1.
    EXPECT_EQ(player.currentIndex, 1);

    // Every voice follows its source, so after a frame each voice sits where its source is now.
    clock.Frames(1);
    // Pickups 0 and 5 share source 0, so the first voice, heard at (10, 0, 1) when it began, is
    // now expected at (60, 0, 6) together with the sixth.
    const int sourceOfPickup[] = {0, 1, 2, 3, 4, 0};
    std::vector<NullAudioBackend::Voice> voices = Null().Playing();
    ASSERT_EQ(voices.size(), 6u) << "one-shots overlap on a reused source";
    for (int i = 0; i < 6; ++i) {
        const AudioSource& source = *player.sources[sourceOfPickup[i]];
        EXPECT_EQ(voices[i].settings.position, source.transform().Position()) << "pickup " << i;
        EXPECT_EQ(voices[i].clip->Name(), "coin");
        EXPECT_FLOAT_EQ(voices[i].settings.spatialBlend, 1.0f);
    }
    EXPECT_EQ(player.sources[0]->transform().Position(), pickups[5]);
    EXPECT_EQ(player.sources[1]->transform().Position(), pickups[1]);
    // Both shots still count because the silent clip lasts five seconds and just one frame has
    // passed.
    EXPECT_EQ(player.sources[0]->OneShotCount(), 2);
}

TEST_F(GameSoundTest, EachTypePlaysItsOwnClipAndAnUnlistedTypeOnlyUsesItsTurn) {
    GameSound& player = MakePlayer({{GameSoundType::coin_collect, SilentClip("coin")},
                                    {GameSoundType::health_collect, SilentClip("heart")},
                                    {GameSoundType::hit_impact, SilentClip("impact")}});
    // The four calls take sources 0, 1, 2 and 3 in that order; the blast has no clip but still
    // uses up source 1, so the coin ends up on source 3.
    player.PlaySound(GameSoundType::health_collect, {1, 0, 0});
    player.PlaySound(GameSoundType::blast, {2, 0, 0});
    player.PlaySound(GameSoundType::hit_impact, {3, 0, 0});
    player.PlaySound(GameSoundType::coin_collect, {4, 0, 0});
    EXPECT_THAT(ClipNames(Null().Played()), ElementsAre("heart", "impact", "coin"));
    EXPECT_EQ(player.sources[1]->transform().Position(), Vector3(2, 0, 0))
        << "the blast had no clip but still moved its source";
    EXPECT_EQ(player.sources[1]->OneShotCount(), 0);
    EXPECT_EQ(player.sources[3]->OneShotCount(), 1);
}

TEST_F(GameSoundTest, BeforeItStartsNothingPlays) {
    auto* player = GameObject::Create("GameSound")->AddComponent<GameSound>();
    player->typeClips = {{GameSoundType::coin_collect, SilentClip("coin")}};
    // No frame is run before PlaySound, so the player has woken and has sources but has not
    // started.
    player->SetupGameSound();
    EXPECT_EQ(GameSound::instance, player) << "set when it wakes";
    EXPECT_TRUE(player->typeClipPair.empty());
    player->PlaySound(GameSoundType::coin_collect, {1, 2, 3});
    EXPECT_THAT(Null().Played(), IsEmpty());

    // Once the object is destroyed and a frame has run, the static instance must read as null
    // rather than keep pointing at the old player.
    Destroy(&player->gameObject());
    clock.Frames(1);
    EXPECT_EQ(GameSound::instance, nullptr);
}

TEST_F(GameSoundTest, SetupGameSoundReplacesTheSourcesWithFiveSilentPositionalChildren) {
    auto* player = GameObject::Create("GameSound")->AddComponent<GameSound>();
    // Moved off the origin so that the position check below means something: a child left at local
    // zero would sit at (5, 5, 5) in the world.
    player->transform().SetPosition({5, 5, 5});
    player->SetupGameSound();
    // Copied before the second setup replaces the list; the Ref handles can still be asked whether
    // their sources were destroyed.
    const std::vector<Ref<AudioSource>> first = player->sources;
    player->SetupGameSound();

    for (const Ref<AudioSource>& old : first) {
        EXPECT_TRUE(old.IsDestroyed());
    }
    ASSERT_EQ(player->sources.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        const AudioSource& source = *player->sources[i];
        EXPECT_EQ(source.gameObject().Name(), "AudioSource " + std::to_string(i));
        EXPECT_EQ(source.transform().Parent(), &player->transform());
        EXPECT_EQ(source.transform().Position(), Vector3::Zero()) << "at the world origin";
        EXPECT_FLOAT_EQ(source.spatialBlend, 1.0f);
        EXPECT_FALSE(source.playOnAwake);
    }
    clock.Frames(1);
    // Two setups made ten children in total, so five here shows that the old objects have left the
    // player as well as the list.
    EXPECT_EQ(player->transform().ChildCount(), 5) << "the first five are gone";
}

}  // namespace
}  // namespace aero::test
