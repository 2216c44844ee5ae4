// Modal layers of the input system: a panel's own actions hear the keys while the game's do not.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/keyboard.h"
#include "input_test_support.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A panel's set: "Close" on Escape, in a map of its own.
std::unique_ptr<InputActionAsset> PanelSet(const std::string& map) {
    // The map name is pasted into the JSON unescaped, so it must be plain text. It is also what
    // tells two panel sets apart, as both assets are named "Panel".
    return InputActionAsset::FromJson(R"({"name": "Panel", "maps": [{"name": ")" + map +
                                      R"(", "actions": [{"name": "Close", "type": "Button"}],
        "bindings": [{"path": "<Keyboard>/escape", "action": "Close"}]}]})");
}

// Holds one game set, enabled and logged, and two panel sets that stay disabled until a test
// enables them. The engine is in a base class, so it is built before the sets and destroyed after
// them.
class ModalInput : public ::testing::Test, public InputFixtureBase {
  protected:
    void SetUp() override {
        for (const char* name : {"ForwardThrust", "StartGame", "Horizontal"}) {
            // Listening starts before the set is enabled, so nothing sent on enabling could be
            // missed. Fire and MissileFire are not logged.
            log.Listen(game->FindAction(name));
        }
        game->Enable();
    }

    /// Escape pressed and released: how many of the panels' Close actions performed, in order.
    std::string PressEscape() {
        std::string heard;
        for (auto* panel : {&lower, &upper}) {
            InputAction& close = (*panel)->FindAction("Close");
            // The callbacks from an earlier call refer to that call's local string, which is gone
            // by now. They must be dropped before Escape is pressed again.
            close.performed.Clear();
            close.performed.Add([&heard, &close](const InputActionCallbackContext&) {
                // The map's name is added, so the result shows who heard and in what order:
                // "Upper" for one panel, "LowerUpper" for both.
                heard += close.ActionMap().Name();
            });
        }
        input.GetKeyboard().Press("escape");
        Frames();
        // The release gets a frame of its own, which leaves the key up and lets the next call
        // press it afresh.
        input.GetKeyboard().Release("escape");
        Frames();
        return heard;
    }

    std::unique_ptr<InputActionAsset> game = InputActionAsset::FromJson(kControllerJson);
    std::unique_ptr<InputActionAsset> lower = PanelSet("Lower");
    std::unique_ptr<InputActionAsset> upper = PanelSet("Upper");
    ActionLog log;
};

TEST_F(ModalInput, UnderALayerOnlyItsMapHearsAndWhatWasHeldIsCancelled) {
    lower->Enable();
    Keyboard& keys = input.GetKeyboard();
    keys.Press("w");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("ForwardThrust.Started 1", "ForwardThrust.Performed 1"));

    const InputSystem::ModalId layer = input.PushModal(lower->FindActionMap("Lower"));
    // No frame has run since the push, so the cancel is sent from within PushModal itself.
    EXPECT_THAT(log.Take(), ElementsAre("ForwardThrust.Canceled 0"))
        << "a held button does not stay performed under the panel";
    EXPECT_TRUE(input.ModalUp());
    // Enter and d are bound to StartGame and Horizontal, which stay silent. Enter is left down
    // until after the layer goes, while w and d are released under it.
    keys.Press("enter");
    keys.Press("d");
    Frames();
    keys.Release("w");
    keys.Release("d");
    Frames();
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_EQ(PressEscape(), "Lower");
    EXPECT_TRUE(game->FindAction("StartGame").Enabled()) << "silenced, not disabled";

    EXPECT_TRUE(input.PopModal(layer));
    // An id works for one pop; using it again returns false and takes nothing else down.
    EXPECT_FALSE(input.PopModal(layer));
    EXPECT_FALSE(input.ModalUp());
    keys.Release("enter");
    Frames();
    EXPECT_THAT(log.Take(), IsEmpty()) << "keys held through the panel do nothing once it goes";
    // Fresh presses are heard again. The a key is the left part of the composite, hence (-1, 0),
    // and the PassThrough action reports Performed without Started.
    keys.Press("enter");
    keys.Press("a");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("StartGame.Started 1", "StartGame.Performed 1",
                                        "Horizontal.Performed (-1, 0)"));
    EXPECT_EQ(PressEscape(), "Lower") << "a set not under a layer hears as any other";
}

TEST_F(ModalInput, TheTopmostLayerHearsWhicheverComesDownFirst) {
    lower->Enable();
    upper->Enable();
    const InputSystem::ModalId bottom = input.PushModal(lower->FindActionMap("Lower"));
    const InputSystem::ModalId top = input.PushModal(upper->FindActionMap("Upper"));
    EXPECT_EQ(PressEscape(), "Upper");
    // Takes away the layer underneath while the top one stays, so layers need not come down in
    // reverse order.
    ASSERT_TRUE(input.PopModal(bottom));
    EXPECT_EQ(PressEscape(), "Upper") << "a lower layer going leaves the top one in charge";
    // Lower now goes on above Upper and comes off again, which must hand the keys back to the
    // layer below it.
    const InputSystem::ModalId again = input.PushModal(lower->FindActionMap("Lower"));
    ASSERT_TRUE(input.PopModal(again));
    EXPECT_EQ(PressEscape(), "Upper");
    ASSERT_TRUE(input.PopModal(top));
    // With no layer left, both enabled sets hear the same press.
    EXPECT_EQ(PressEscape(), "LowerUpper");
    EXPECT_THAT(log.Take(), IsEmpty());
}

TEST_F(ModalInput, AnInitialStateCheckWaitsUntilTheLayerComesDown) {
    auto throttle = InputActionAsset::FromJson(R"({"name": "T", "maps": [{"name": "Throttle",
        "actions": [{"name": "Throttle", "type": "Value", "expectedControlType": "Button"}],
        "bindings": [{"path": "<Keyboard>/w", "action": "Throttle"}]}]})");
    InputAction& action = throttle->FindAction("Throttle");
    // A precondition: without the initial check the action would have nothing to put off, and the
    // rest would prove nothing.
    ASSERT_TRUE(action.InitialStateCheck());
    log.Listen(action);
    input.GetKeyboard().Press("w");
    const InputSystem::ModalId layer = input.PushModal(lower->FindActionMap("Lower"));
    // The order matters: w is already down and the layer already up when the action is enabled, so
    // the check falls due while the layer blocks it.
    action.Enable();
    // Several frames show that the check is kept for later, not used up unheard in the first one.
    Frames(3);
    EXPECT_THAT(log.Take(), IsEmpty());
    input.PopModal(layer);
    Frames();
    // The held key starts the action with no new press. ForwardThrust is bound to w and logged as
    // well, yet does not appear.
    EXPECT_THAT(log.Take(), ElementsAre("Throttle.Started 1", "Throttle.Performed 1"));
}

}  // namespace
}  // namespace aero::test
