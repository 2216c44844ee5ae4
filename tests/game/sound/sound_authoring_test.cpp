/*
 * Checks the two sound authoring commands by their return code and by the exact text they write.
 * Each test first runs its command without the player component it needs, expecting 1 and a
 * message on the error stream, then adds that component and expects 0 and a full report on the
 * output stream.
 */
#include "game/sound/sound_authoring.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/ui_test_scene.h"
#include "game/sound/game_sound.h"
#include "game/sound/ui_button_sound.h"
#include "game/sound/ui_sound.h"

namespace aero::test {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class SoundAuthoringTest : public UiTest {
  protected:
    // Both streams gather text over a whole test, so the exact comparisons of out also prove that
    // the failed run wrote nothing there.
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(SoundAuthoringTest, SetupGameSoundReportsTheSourcesItMade) {
    EXPECT_EQ(RunSetupGameSound(engine, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("no GameSound"));
    EXPECT_THAT(out.str(), IsEmpty());

    // Empties the error text of the failed run; otherwise the IsEmpty check below would still see
    // it.
    err.str("");
    auto* player = GameObject::Create("Sounds")->AddComponent<GameSound>();
    // Makes a first set of sources, so that the command has five to remove and reports both
    // numbers.
    player->SetupGameSound();
    EXPECT_EQ(RunSetupGameSound(engine, out, err), 0);
    EXPECT_THAT(err.str(), IsEmpty());
    EXPECT_EQ(out.str(),
              "GameSound 'Sounds': removed 5 sources, made 5\n"
              "  Sounds/AudioSource 0: spatial blend 1, play on awake off, at (0, 0, 0)\n"
              "  Sounds/AudioSource 1: spatial blend 1, play on awake off, at (0, 0, 0)\n"
              "  Sounds/AudioSource 2: spatial blend 1, play on awake off, at (0, 0, 0)\n"
              "  Sounds/AudioSource 3: spatial blend 1, play on awake off, at (0, 0, 0)\n"
              "  Sounds/AudioSource 4: spatial blend 1, play on awake off, at (0, 0, 0)\n");
}

TEST_F(SoundAuthoringTest, AddSoundToAllButtonsListsWhatItAddedAndWhatItKept) {
    GameObject* plain = Panel("Start", 0, 0, 100, 100);
    plain->AddComponent<Button>();
    GameObject* kept = Panel("Close", 200, 0, 100, 100);
    kept->AddComponent<Button>();
    // Given a type other than the default, so that a command which overwrote existing sounds would
    // show up in the report.
    kept->AddComponent<UIButtonSound>()->SetSoundType(UISoundType::button_negative);
    EXPECT_EQ(RunAddSoundToAllButtons(engine, out, err), 1);
    EXPECT_THAT(err.str(), HasSubstr("no UISound"));
    // The failed run must leave the scene as it was.
    EXPECT_EQ(plain->GetComponent<UIButtonSound>(), nullptr);

    err.str("");
    GameObject::Create("UISound")->AddComponent<UISound>();
    EXPECT_EQ(RunAddSoundToAllButtons(engine, out, err), 0);
    EXPECT_EQ(out.str(),
              "Canvas/Start: button_default (added)\n"
              "Canvas/Close: button_negative (kept)\n"
              "2 active buttons: 1 added, 1 kept their sound\n");
    ASSERT_NE(plain->GetComponent<UIButtonSound>(), nullptr);
}

}  // namespace
}  // namespace aero::test
