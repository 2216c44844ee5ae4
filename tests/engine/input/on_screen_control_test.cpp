/*
 * Checks that an OnScreenControl feeds actions through a virtual device and leaves the real
 * gamepad alone. The component sits on a game object and has a control path; SendValueToControl
 * passes a value on, and the next frame brings it to the actions bound to that path. Two gamepad
 * paths share one virtual device, and switching the object off releases the control. Values of the
 * wrong type and unusable paths throw std::invalid_argument.
 */
#include "engine/input/on_screen_control.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/game_object.h"
#include "engine/input/gamepad.h"
#include "input_test_support.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

TEST(OnScreenControl, DrivesBindingsToItsPathFromItsOwnVirtualDevice) {
    // The set may be enabled before or after the control creates the virtual device.
    for (bool enableFirst : {true, false}) {
        SCOPED_TRACE(enableFirst ? "set enabled first" : "control created first");
        InputFixtureBase f;
        const auto plane = InputActionAsset::FromJson(kControllerJson);
        ActionLog log;
        log.Listen(plane->FindAction("Horizontal"));
        // Set by the callback below to the control behind the latest Performed, so the test can
        // tell which device the value came from.
        const InputControl* source = nullptr;
        plane->FindAction("Horizontal").performed.Add([&](const InputActionCallbackContext& c) {
            source = c.Control();
        });
        if (enableFirst) {
            plane->Enable();
        }
        GameObject* knob = f.engine.CreateObject("knob");
        auto* stick = knob->AddComponent<OnScreenControl>("<Gamepad>/leftStick");
        if (!enableFirst) {
            plane->Enable();
        }

        stick->SendValueToControl(Vector2(0.5f, 0));
        f.Frames();
        EXPECT_THAT(log.Take(), ElementsAre("Horizontal.Performed (0.5, 0)"));
        ASSERT_NE(source, nullptr);
        EXPECT_TRUE(source->Device().IsVirtual());
        EXPECT_EQ(source, stick->Control());
        EXPECT_EQ(f.input.GetGamepad().GetControl("leftStick").ReadVector2(), Vector2(0, 0))
            << "the real gamepad keeps its own value";

        knob->SetActive(false);  // lifting the control lets go of the stick
        // The control is gone at once, while the action hears the return to (0, 0) in the next
        // frame.
        EXPECT_EQ(stick->Control(), nullptr);
        f.Frames();
        EXPECT_THAT(log.Take(), ElementsAre("Horizontal.Performed (0, 0)"));
        // Sending while the object is inactive neither throws nor reaches the action.
        stick->SendValueToControl(Vector2(1, 0));
        f.Frames();
        EXPECT_THAT(log.Take(), ::testing::IsEmpty());
    }
}

TEST(OnScreenControl, ButtonsShareTheVirtualDeviceAndWrongValuesOrPathsAreRefused) {
    InputFixtureBase f;
    const auto plane = InputActionAsset::FromJson(kControllerJson);
    ActionLog log;
    log.Listen(plane->FindAction("StartGame"));
    plane->Enable();
    GameObject* overlay = f.engine.CreateObject("overlay");
    auto* start = overlay->AddComponent<OnScreenControl>("<Gamepad>/start");
    auto* stick = overlay->AddComponent<OnScreenControl>("<Gamepad>/leftStick");
    // Addresses are compared: it has to be the same device, not merely a similar one.
    EXPECT_EQ(&start->Control()->Device(), &stick->Control()->Device());

    start->SendValueToControl(1.0f);
    f.Frames();
    EXPECT_THAT(log.Take(), ElementsAre("StartGame.Started 1", "StartGame.Performed 1"));

    // The value's type must match the control: a stick takes a Vector2 and a button a float.
    EXPECT_THROW(stick->SendValueToControl(1.0f), std::invalid_argument);
    EXPECT_THROW(start->SendValueToControl(Vector2(1, 0)), std::invalid_argument);
    EXPECT_THROW(stick->SetControlPath("<Gamepad>/leftStick/up"), std::invalid_argument);
    EXPECT_THROW(stick->SetControlPath("<Gamepad>/joystick"), std::invalid_argument);
    // A refused path leaves the previous one in force.
    EXPECT_EQ(stick->ControlPath(), "<Gamepad>/leftStick");
}

}  // namespace
}  // namespace aero::test
