/*
 * Checks the interface sound player, the component that makes a button click audible, and the
 * helper that adds this component to buttons. Clips carry the names of their sound types, so the
 * names recorded by the null audio back end tell which type was played. Tests build a player,
 * place buttons at known positions, send pointer events and compare the recorded names.
 */
#include "game/sound/ui_sound.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_test_scene.h"
#include "game/sound/sound_test_support.h"
#include "game/sound/ui_button_sound.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UISoundTest : public UiTest {
  protected:
    /// A started player whose clips are named after their types.
    UISound& MakePlayer(std::vector<UISoundType> types) {
        GameObject* object = GameObject::Create("UISound");
        // The source exists before the player does, and playOnAwake is off so that it makes no
        // sound by itself.
        object->AddComponent<AudioSource>()->playOnAwake = false;
        auto* player = object->AddComponent<UISound>();
        for (UISoundType type : types) {
            player->soundTypeList.push_back({type, SilentClip(std::string(ToString(type)))});
        }
        // Runs one frame so that the player has started before a test uses it.
        Frame();
        return *player;
    }
    UISound& MakeFullPlayer() {
        return MakePlayer({UISoundType::button_default, UISoundType::button_positive,
                           UISoundType::button_negative, UISoundType::notification,
                           UISoundType::ui_rise});
    }
    // Buttons are 100 units square from (x, 100), so a click at (150, 150) hits the one at x = 100
    // and (350, 150) the one at x = 300.
    GameObject* MakeButton(const std::string& name, float x) {
        GameObject* object = Panel(name, x, 100, 100, 100);
        object->AddComponent<Button>();
        return object;
    }
    void Click(Vector2 at) {
        Events().ClickAt(at);
        Frame();
    }
    // Covers what has been played so far in the test, not just what is sounding now, so counts
    // have to be compared with an earlier reading.
    std::vector<std::string> Played() { return ClipNames(NullBackendOf(engine).Played()); }
};

TEST_F(UISoundTest, EachTypePlaysItsClipFlatOnTheOwnSourceAndOverlaps) {
    UISound& player = MakeFullPlayer();
    // Deliberately not in the order in which the clips were listed, so a lookup by list position
    // would give the wrong names.
    const UISoundType types[] = {UISoundType::ui_rise, UISoundType::button_default,
                                 UISoundType::button_negative, UISoundType::notification,
                                 UISoundType::button_positive};
    for (UISoundType type : types) {
        player.PlaySound(type);
    }
    EXPECT_THAT(ClipNames(NullBackendOf(engine).Playing()),
                ElementsAre("ui_rise", "button_default", "button_negative", "notification",
                            "button_positive"));
    EXPECT_EQ(player.source.Get(), player.gameObject().GetComponent<AudioSource>());
    // All five calls go through the one source without cutting each other off, unlike a normal
    // play, which would replace the clip.
    EXPECT_EQ(player.source->OneShotCount(), 5);
    for (const auto& voice : NullBackendOf(engine).Playing()) {
        EXPECT_FLOAT_EQ(voice.settings.spatialBlend, 0.0f) << voice.clip->Name();
    }
}

TEST_F(UISoundTest, ATypeWithoutAClipPlaysNothing) {
    UISound& player = MakePlayer({UISoundType::button_default});
    player.PlaySound(UISoundType::ui_rise);
    EXPECT_THAT(Played(), IsEmpty());
}

// One row of the click table. A row that leaves out the last two fields describes an interactable
// button that must stay silent.
struct PointerCase {
    const char* name;
    std::vector<std::pair<char, Vector2>> events;  // 'm'ove, 'd'own, 'u'p
    bool interactable = true;
    int sounds = 0;
};

TEST_F(UISoundTest, ButtonSoundPlaysOnEveryClickAndOnNothingElse) {
    MakeFullPlayer();
    const Vector2 inside{150, 150};
    const Vector2 outside{1500, 900};
    const PointerCase cases[] = {
        {"click", {{'d', inside}, {'u', inside}}, true, 1},
        {"click on a button that does not react", {{'d', inside}, {'u', inside}}, false, 1},
        {"two clicks", {{'d', inside}, {'u', inside}, {'d', inside}, {'u', inside}}, true, 2},
        {"hover in and out", {{'m', inside}, {'m', outside}}},
        {"pressed and held", {{'d', inside}}},
        {"released outside", {{'d', inside}, {'u', outside}}},
        {"pressed outside, released inside", {{'d', outside}, {'u', inside}}},
    };
    for (const PointerCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* button = MakeButton("Button", 100);
        button->GetComponent<Button>()->interactable = c.interactable;
        button->AddComponent<UIButtonSound>()->SetSoundType(UISoundType::button_positive);
        // The record runs on from case to case: the first click leaves one entry, so the second
        // case starts at 1 and must end at 2.
        const std::size_t before = Played().size();
        for (const auto& [kind, at] : c.events) {
            if (kind == 'm') {
                Events().PointerMove(at);
            } else if (kind == 'd') {
                Events().PointerDown(at);
            } else {
                Events().PointerUp(at);
            }
        }
        // Lets a frame pass before counting, so that a sound started late would also be noticed.
        Frame();
        const std::vector<std::string> played = Played();
        EXPECT_EQ(played.size() - before, static_cast<std::size_t>(c.sounds));
        for (std::size_t i = before; i < played.size(); ++i) {
            EXPECT_EQ(played[i], "button_positive");
        }
        // Resets the pointer for the next case: "pressed and held" leaves it down, and others
        // leave it over the button.
        Events().PointerUp(outside);
        Events().PointerMove(outside);
        // The next case puts its button in the same place, so this one has to be gone by then or
        // it could take the click as well.
        Destroy(button);
        Frame();
    }
}

TEST_F(UISoundTest, AddSoundToAllButtonsGivesSilentActiveButtonsTheDefaultClick) {
    UISound& player = MakeFullPlayer();
    GameObject* plain = MakeButton("Plain", 100);
    GameObject* negative = MakeButton("Negative", 300);
    negative->AddComponent<UIButtonSound>()->SetSoundType(UISoundType::button_negative);
    GameObject* hidden = MakeButton("Hidden", 500);
    // An inactive button without a sound, to show that the helper passes it over.
    hidden->SetActive(false);

    Click({150, 150});
    EXPECT_THAT(Played(), IsEmpty()) << "a button without UIButtonSound is silent";

    // The result lists the components just added, not the buttons that already had one, so just
    // the plain button appears.
    const std::vector<UIButtonSound*> added = player.AddSoundToAllButtons();
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(&added[0]->gameObject(), plain);
    EXPECT_EQ(added[0]->type, UISoundType::button_default);
    EXPECT_EQ(negative->GetComponent<UIButtonSound>()->type, UISoundType::button_negative);
    EXPECT_EQ(hidden->GetComponent<UIButtonSound>(), nullptr) << "inactive buttons are left out";

    Click({150, 150});
    Click({350, 150});
    // Exactly two names for three clicks: the first click came before the plain button had a sound
    // and left no entry.
    EXPECT_THAT(Played(), ElementsAre("button_default", "button_negative"));
    EXPECT_TRUE(player.AddSoundToAllButtons().empty()) << "a second run adds nothing";
}

}  // namespace
}  // namespace aero::test
