/*
 * A modal layer is opened over a panel and must keep the rest of the program from hearing input
 * until it closes. The tests cover both routes: device values queued on the input system, which
 * drive the game's actions and the layer's cancel callback, and clicks and text sent through the
 * event system, which may reach just the panel. Counters and an action log show who heard what
 * after each frame. Closing the layer has to give both routes back.
 */
#include "engine/ui/modal_layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"
#include "engine/input/input_test_support.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "ui_test_scene.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// The game's actions and a button on the canvas, a panel with a button of its own beside it
/// (nothing covers the game's button: the layer alone keeps it from the pointer).
class ModalLayerTest : public UiTest {
  protected:
    ModalLayerTest() {
        log.Listen(game->FindAction("StartGame"));
        log.Listen(game->FindAction("Fire"));
        game->Enable();
        Panel("GameButton", 100, 100, 200, 100)
            ->AddComponent<Button>()
            ->onClick.AddListener([this] { ++gameClicks; });
        panel = Panel("Panel", 800, 100, 600, 400);
        Panel("PanelButton", 50, 50, 200, 100, &panel->transform())
            ->AddComponent<Button>()
            ->onClick.AddListener([this] { ++panelClicks; });
    }

    // One call sets the control to a value and runs a frame, so a full key stroke takes two calls,
    // with 1 and then 0.
    void Press(const char* path, float value) {
        input.QueueValue(path, value);
        Frame();
    }

    InputSystem& input = engine.Service<InputSystem>();
    std::unique_ptr<InputActionAsset> game = InputActionAsset::FromJson(kControllerJson);
    ActionLog log;
    GameObject* panel = nullptr;
    int gameClicks = 0;
    int panelClicks = 0;
    int cancels = 0;
    // Declared last, so it is destroyed first, while the counters used by the cancel callbacks
    // still exist.
    ModalLayer layer;
};

TEST_F(ModalLayerTest, EscapeAndBCancelWhileNothingOfTheGameHearsAKey) {
    struct Case {
        const char* control;
        int cancels;
    };
    const Case cases[] = {
        {"<Keyboard>/escape", 1},    {"<Gamepad>/buttonEast", 1},  {"<Keyboard>/enter", 0},
        {"<Gamepad>/start", 0},      {"<Gamepad>/buttonSouth", 0}, {"<Mouse>/leftButton", 0},
        {"<Keyboard>/backspace", 0},
    };
    // The layer is opened and closed again for each control, so every row also shows that it can
    // be reused. A press and release together may cancel once at most.
    for (const Case& c : cases) {
        layer.Open(*panel, [this] { ++cancels; });
        cancels = 0;
        Press(c.control, 1);
        Press(c.control, 0);
        EXPECT_EQ(cancels, c.cancels) << c.control;
        EXPECT_THAT(log.Take(), IsEmpty()) << c.control;
        layer.Close();
    }
    EXPECT_FALSE(layer.IsOpen());
    Press("<Keyboard>/escape", 1);
    Press("<Keyboard>/escape", 0);
    EXPECT_EQ(cancels, 0) << "a closed layer hears nothing";
    // With the layer closed, the same key that was silent above starts the game's action again.
    Press("<Keyboard>/enter", 1);
    EXPECT_THAT(log.Take(), ElementsAre("StartGame.Started 1", "StartGame.Performed 1"));
}

TEST_F(ModalLayerTest, TheInterfaceOutsideThePanelTakesNoPointerAndNoKey) {
    GameObject* fieldObject = Panel("Field", 100, 400, 300, 40);
    auto* field = fieldObject->AddComponent<InputField>();
    field->textComponent = CreateUIObject("Label", &fieldObject->transform())->AddComponent<Text>();
    Events().ClickAt({150, 420});
    Frame();
    ASSERT_EQ(Events().CurrentSelectedGameObject(), fieldObject);

    layer.Open(*panel, [this] { ++cancels; });
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr) << "the edit beneath ends";
    EXPECT_EQ(Events().ModalRoot(), panel);
    // Selecting the field by hand while the layer is up must not open a way in for text or keys.
    Events().SetSelectedGameObject(fieldObject);
    Events().TextInput("typed");
    Events().KeyPress(InputField::Key::Backspace);
    Events().ClickAt({150, 150});
    // The panel's button covers 850 to 1050 by 150 to 250, since its offset of 50 adds to the
    // panel's corner at (800, 100). The click before this one is on the game's button.
    Events().ClickAt({900, 200});
    Frame();
    EXPECT_EQ(field->Text(), "");
    EXPECT_EQ(gameClicks, 0);
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(Events().Raycast({150, 150}), nullptr);

    layer.Close();
    EXPECT_EQ(Events().ModalRoot(), nullptr);
    Events().ClickAt({150, 150});
    Frame();
    EXPECT_EQ(gameClicks, 1);
    // Closing the layer from code is not a cancel, so the callback stays silent.
    EXPECT_EQ(cancels, 0);
}

// The layer is not closed here. Destroying its panel must be enough to let clicks through to the
// game's button again.
TEST_F(ModalLayerTest, APanelDestroyedWhileUpNoLongerHoldsThePointer) {
    layer.Open(*panel, [this] { ++cancels; });
    Destroy(panel);
    Frame();
    Events().ClickAt({150, 150});
    Frame();
    EXPECT_EQ(gameClicks, 1);
}

}  // namespace
}  // namespace aero::test
