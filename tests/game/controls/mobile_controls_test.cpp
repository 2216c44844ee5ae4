/*
 * Runs the touch overlay inside a staged game and checks when it is visible, where its parts lie
 * on the screen, and which plane actions its touches set off. The fixture finds the parts by name,
 * converts their rects to screen pixels and sends pointer events there, running frames after each
 * event so that the results can be read at once. Game states are changed through the stage, and
 * they alone decide whether the overlay takes part.
 */
#include "game/controls/mobile_controls.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "engine/input/input_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/on_screen_joystick.h"
#include "game/controls/plane_input_actions.h"
#include "game/plane/camera_test_stage.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MobileControlsTest : public CameraTestStage {
  protected:
    void SetUp() override {
        controls = BuildMobileControls(events());
        // As the scene may hold it: inactive until the game manager wakes it.
        controls->gameObject().SetActive(false);
        // The controls are handed over while inactive, so the first test can tell that starting
        // the game is what wakes them.
        StartGame(controls);
    }

    GameObject& Overlay() const { return *controls->mobileControlCanvas; }
    bool Shown() const { return Overlay().ActiveSelf(); }
    // Looks through inactive children too, because tests measure parts while the overlay is still
    // hidden. An unknown name throws, so a renamed part fails with its name instead of a null
    // dereference.
    RectTransform& Part(const char* name) const {
        for (auto* rect : Overlay().GetComponentsInChildren<RectTransform>(true)) {
            if (rect->gameObject().Name() == name) {
                return *rect;
            }
        }
        throw std::runtime_error(std::string("no ") + name + " on the overlay");
    }
    /// A part's rect as (left, bottom, right, top) in screen pixels.
    std::array<float, 4> OnScreen(const char* name) const {
        const auto corners = Part(name).WorldCorners();
        const Canvas& canvas = *Overlay().GetComponent<Canvas>();
        // Corners 0 and 2 are opposite ones, lower left and upper right, which is enough to
        // describe an upright rect.
        const Vector2 lowerLeft = canvas.CanvasToScreen(corners[0].ToVector2());
        const Vector2 upperRight = canvas.CanvasToScreen(corners[2].ToVector2());
        return {lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y};
    }
    Vector2 CentreOnScreen(const char* name) const {
        const auto r = OnScreen(name);
        return {(r[0] + r[2]) / 2, (r[1] + r[3]) / 2};
    }
    // The finger number tells pointers apart, so one finger can hold the joystick while another
    // taps a button. The same number must be used to slide and lift.
    void Touch(int finger, Vector2 at) {
        EventSystem::Current().PointerDown(at, finger);
        clock.Frames(2);
    }
    void Slide(int finger, Vector2 to) {
        EventSystem::Current().PointerMove(to, finger);
        clock.Frames(2);
    }
    void Lift(int finger, Vector2 at) {
        EventSystem::Current().PointerUp(at, finger);
        clock.Frames(2);
    }

    MobileControls* controls = nullptr;
};

TEST_F(MobileControlsTest, TheOverlayIsUpOnlyDuringARun) {
    EXPECT_TRUE(controls->gameObject().ActiveSelf()) << "the game manager wakes the controls";
    EXPECT_FALSE(Shown()) << "hidden on the first main menu";
    struct Step {
        GameStates state;
        bool shown;
    };
    // The steps run in order on one stage, so every row also tests the change from the row before
    // it, including a second and a third run.
    const Step steps[] = {
        {GameStates::GameStarted, true}, {GameStates::GameEnded, false},
        {GameStates::MainMenu, false},   {GameStates::GameStarted, true},
        {GameStates::GameEnded, false},  {GameStates::GameStarted, true},
    };
    for (const Step& step : steps) {
        Change(step.state);
        EXPECT_EQ(Shown(), step.shown) << ToString(step.state);
    }
}

TEST_F(MobileControlsTest, TheJoystickSitsBottomLeftAndTheButtonsBottomRightSizedForThumbs) {
    const Vector2 screen = EventSystem::Current().ScreenSize();
    struct Case {
        const char* part;
        bool left;
    };
    for (const Case c :
         {Case{"JoystickKnob", true}, Case{"FireButton", false}, Case{"MissileButton", false}}) {
        SCOPED_TRACE(c.part);
        const auto r = OnScreen(c.part);
        EXPECT_GE(r[0], 0.f);
        EXPECT_GE(r[1], 0.f);
        EXPECT_LE(r[2], screen.x);
        EXPECT_LE(r[3], screen.y / 2) << "in the lower half";
        // Each part is tested against both sides: the knob must end before the left third does and
        // must not begin in the right third, and for the buttons both answers are reversed.
        EXPECT_EQ(r[2] < screen.x / 3, c.left) << "at the left third";
        EXPECT_EQ(r[0] > screen.x * 2 / 3, !c.left) << "at the right third";
        EXPECT_GE(r[2] - r[0], 150.f) << "a thumb-sized target";
        EXPECT_GE(r[3] - r[1], 150.f);
    }
    const auto fire = OnScreen("FireButton");
    const auto missile = OnScreen("MissileButton");
    // Accepts two arrangements: the fire button wholly to the right of the missile button, or
    // wholly below it.
    EXPECT_TRUE(fire[0] >= missile[2] || fire[3] <= missile[1]) << "the buttons do not overlap";

    // Full travel keeps the knob on its track.
    const auto track = OnScreen("JoystickBackground");
    const auto knob = OnScreen("JoystickKnob");
    const float range =
        Part("JoystickKnob").gameObject().GetComponent<OnScreenJoystick>()->MovementRange();
    // The range is in canvas units and the rects are in pixels, so adding them directly relies on
    // a screen where one canvas unit is one pixel.
    EXPECT_GE(knob[0] - range, track[0]);
    EXPECT_LE(knob[2] + range, track[2]);
}

TEST_F(MobileControlsTest, DuringARunItsControlsDriveThePlanesActionsAndOnTheMenuNothing) {
    // The plane's own action set, so the overlay's paths are checked against its real bindings.
    PlaneInputActions actions;
    ActionLog log;
    log.Listen(actions.Controller().Horizontal());
    log.Listen(actions.Controller().Fire());
    log.Listen(actions.Controller().MissileFire());
    actions.Enable();
    // The centres are read while the overlay is hidden, so the same points serve for the menu and
    // for the run.
    const Vector2 knob = CentreOnScreen("JoystickKnob");
    const Vector2 fire = CentreOnScreen("FireButton");
    const Vector2 missile = CentreOnScreen("MissileButton");
    const float range =
        Part("JoystickKnob").gameObject().GetComponent<OnScreenJoystick>()->MovementRange();

    // Hidden on the menu: touches on the controls' places reach nothing.
    Touch(1, knob);
    Slide(1, knob + Vector2(range, 0));
    Lift(1, knob + Vector2(range, 0));
    Touch(2, fire);
    Lift(2, fire);
    EXPECT_THAT(log.Take(), IsEmpty());

    Change(GameStates::GameStarted);
    Touch(1, knob);
    Slide(1, knob + Vector2(range / 2, 0));
    Touch(2, fire);  // a second thumb while steering
    Lift(2, fire);
    Touch(2, missile);
    Lift(2, missile);
    // The steering finger lifts last, so the return to zero closes the log. No Horizontal entry
    // between the button events shows that the second finger left the stick alone.
    Lift(1, knob + Vector2(range / 2, 0));
    EXPECT_THAT(log.Take(),
                ElementsAre("Horizontal.Performed (0.5, 0)", "Fire.Started 1", "Fire.Performed 1",
                            "Fire.Canceled 0", "MissileFire.Started 1", "MissileFire.Performed 1",
                            "MissileFire.Canceled 0", "Horizontal.Performed (0, 0)"));
}

}  // namespace
}  // namespace aero::test
