/*
 * Drives the screen manager through direct calls, a button and the game flow, and checks which
 * canvases are active and how long its history is. Show hides the screens, activates the requested
 * one and records it; Back drops the newest entry and shows the one before. The history starts
 * with the start menu and never loses that last entry here.
 */
#include <gmock/gmock.h>

#include "engine/ui/button.h"
#include "game/flow/game_flow_fixture.h"
#include "game/screens/canvas_switch_button.h"

namespace aero::test {
namespace {

class CanvasManagerTest : public GameFlowTest {
  protected:
    // Reads the canvases' own active flags rather than the manager's record, so two screens left
    // on together would both be listed.
    std::vector<CanvasID> Visible() {
        std::vector<CanvasID> visible;
        for (const View& view : screens().canvasList) {
            if (view.canvas->gameObject().ActiveSelf()) {
                visible.push_back(view.id);
            }
        }
        return visible;
    }
    std::size_t HistorySize() { return screens().history.size(); }
};

using ::testing::ElementsAre;

TEST_F(CanvasManagerTest, StartsWithTheStartMenuAloneAndBackDoesNothing) {
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::STARTMENU));
    EXPECT_EQ(HistorySize(), 1u);
    screens().Back();
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::STARTMENU));
    EXPECT_EQ(HistorySize(), 1u);
}

TEST_F(CanvasManagerTest, SwitchButtonThenBackReturnsToTheStartMenu) {
    GameObject* object = GameObject::Create("ShopButton");
    object->AddComponent<Button>();
    object->AddComponent<CanvasSwitchButton>()->canvasToSwitchTo = CanvasID::SHOP;
    // Lets the components start, so the switch button is listening before the click is invoked.
    Frames(1);
    object->GetComponent<Button>()->onClick.Invoke();
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::SHOP));
    screens().Back();
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::STARTMENU));
    EXPECT_EQ(HistorySize(), 1u);
}

TEST_F(CanvasManagerTest, SameScreenTwiceStaysVisibleAfterOneBack) {
    screens().Show(CanvasID::LEADERBOARD);
    screens().Show(CanvasID::LEADERBOARD);
    // Repeated screens are recorded separately: the history is start menu, leaderboard,
    // leaderboard, and one Back leaves two entries with the leaderboard on top.
    screens().Back();
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::LEADERBOARD));
    EXPECT_EQ(HistorySize(), 2u);
}

TEST_F(CanvasManagerTest, BackWalksTheLongerPathEntryByEntryAndLeavesActiveCanvasAlone) {
    screens().Show(CanvasID::MAINGAME);
    screens().Show(CanvasID::ENDSCREEN);
    screens().Show(CanvasID::STARTMENU);
    screens().Show(CanvasID::INVENTORY);
    // Five entries by now, with the start menu in there twice. Back goes by position, so it passes
    // the second start menu and then reaches the end screen, not the first entry.
    screens().Back();
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::STARTMENU));
    screens().Back();
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::ENDSCREEN));
    // Back changes what is shown but not activeCanvas, which keeps the last screen given to Show.
    EXPECT_EQ(screens().activeCanvas, screens().canvasDictionery.at(CanvasID::INVENTORY));
}

TEST_F(CanvasManagerTest, UnmappedScreenFailsAfterHidingAllAndRecordsNothing) {
    // Removed from the lookup only; the canvas is still in the list that is hidden as a whole.
    screens().canvasDictionery.erase(CanvasID::COINGEMSHOP);
    // The lookup throws after the hiding and before the recording, so no screen is left visible
    // and the history keeps its one entry.
    EXPECT_THROW(screens().Show(CanvasID::COINGEMSHOP), std::out_of_range);
    EXPECT_THAT(Visible(), ElementsAre());
    EXPECT_EQ(HistorySize(), 1u);
}

TEST_F(CanvasManagerTest, ARunFromTheStartMenuShowsTheInGameScreenAndItsEndTheEndScreen) {
    manager().ChangeState(GameStates::GameStarted);
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::MAINGAME));
    manager().ChangeState(GameStates::GameEnded);
    EXPECT_THAT(Visible(), ElementsAre(CanvasID::ENDSCREEN));
    // The start menu, the in-game screen and the end screen, one entry for each change.
    EXPECT_EQ(HistorySize(), 3u);
}

// A manager that never woke claims nothing, so destroying it leaves the scene's in place, and
// with no other manager nothing is left pointing at it, neither for screens nor for the flow.
TEST_F(CanvasManagerTest, AnInactiveManagerDestroyedBeforeItWokeLeavesTheInstanceAlone) {
    CanvasManager* scenes = CanvasManager::instance;
    GameObject* spare = GameObject::Create("SpareCanvasManager");
    // Deactivated before the component is added, so the manager does not wake and claim the
    // instance.
    spare->SetActive(false);
    spare->AddComponent<CanvasManager>();
    EXPECT_EQ(CanvasManager::instance.Get(), scenes);
    Destroy(spare);
    // Destruction is carried out by the frame, so the instance is checked again only after it.
    Frames(1);
    EXPECT_EQ(CanvasManager::instance.Get(), scenes);
    // The same object seen through its base class; both pointers have to survive the spare's
    // destruction.
    EXPECT_EQ(GameScreens::Instance.Get(), static_cast<GameScreens*>(scenes));

    Destroy(&scenes->gameObject());
    Frames(1);
    EXPECT_EQ(CanvasManager::instance.Get(), nullptr);
    EXPECT_EQ(GameScreens::Instance.Get(), nullptr);
    // With no screens left, the state changes must still run through and store the end time.
    manager().ChangeState(GameStates::GameStarted);
    manager().ChangeState(GameStates::GameEnded);
    EXPECT_GT(run().endTime, 0.f) << "a run ends without screens, its time still stored";
}

}  // namespace
}  // namespace aero::test
