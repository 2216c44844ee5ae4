/*
 * Works the start menu of the game scene through its buttons and checks the settings panel, the
 * game state and which canvas is showing. SetUp looks up the menu and the in-game display once,
 * and both tests then use those two pointers. Clicks are raised by invoking onClick directly, so
 * no pointer position or hit testing is involved.
 */
#include "game/screens/start_ui.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_controller.h"
#include "game/screens/main_game_ui.h"

namespace aero::test {
namespace {

/// The shipped game scene: its start menu and in-game display, where the scene builders put them.
class StartUITest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        menu = engine.FindObjectOfType<StartUI>(true);
        hud = engine.FindObjectOfType<MainGameUI>(true);
        ASSERT_NE(menu, nullptr) << "the game scene has no start menu";
        ASSERT_NE(hud, nullptr) << "the game scene has no in-game display";
        // A failed ASSERT in SetUp makes googletest skip the test body, so the tests can
        // dereference both pointers without checking them again.
        ASSERT_EQ(menu->transform().Parent(), &Screen(CanvasID::STARTMENU));
        ASSERT_EQ(hud->transform().Parent(), &Screen(CanvasID::MAINGAME));
        Frames(1);
    }

    Transform& Screen(CanvasID id) { return screens().canvasDictionery.at(id)->transform(); }
    bool PanelShowing() const { return menu->settingsPanel->ActiveSelf(); }

    StartUI* menu = nullptr;
    MainGameUI* hud = nullptr;
};

TEST_F(StartUITest, TheSettingsButtonTogglesThePanelAndCloseHidesIt) {
    ASSERT_FALSE(PanelShowing());
    menu->settingsButton->onClick.Invoke();
    EXPECT_TRUE(PanelShowing());
    menu->settingsButton->onClick.Invoke();
    EXPECT_FALSE(PanelShowing());
    // Opened once more so that the first close acts on a visible panel; the second close then
    // shows that closing does not toggle.
    menu->settingsButton->onClick.Invoke();
    menu->closeButton->onClick.Invoke();
    EXPECT_FALSE(PanelShowing());
    menu->closeButton->onClick.Invoke();
    EXPECT_FALSE(PanelShowing()) << "closing a hidden panel leaves it hidden";
}

TEST_F(StartUITest, TheStartButtonStartsTheRunClosesSettingsAndBringsUpTheDisplay) {
    menu->settingsButton->onClick.Invoke();
    // Two seconds pass in the menu first, so a display reading 3 rather than 5 seconds proves that
    // menu time is not counted.
    Seconds(2);
    menu->startButton->onClick.Invoke();
    EXPECT_EQ(manager().gameStates, GameStates::GameStarted);
    EXPECT_FALSE(PanelShowing());
    EXPECT_TRUE(Showing(CanvasID::MAINGAME));
    EXPECT_FALSE(Showing(CanvasID::STARTMENU));
    Seconds(3);
    EXPECT_EQ(hud->timestampText->text, "00:00:03") << "the display's clock began with the run";
    EXPECT_EQ(hud->healthText->text, std::to_string(PlaneController::Instance->maxHealth));
}

}  // namespace
}  // namespace aero::test
