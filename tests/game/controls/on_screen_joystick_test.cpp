/*
 * Drags a joystick knob with a simulated finger and checks the knob's position, the value of the
 * control it writes, and the events of an action bound to that control. The fixture builds a
 * canvas, a track and a knob, then has the action set listen. A test takes the knob's resting
 * point in screen pixels, presses, moves and lifts relative to it, and reads the results after the
 * frames that follow each event.
 */
#include "game/controls/on_screen_joystick.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_test_support.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Press, move and lift share this pointer number, which makes them one drag.
constexpr int kFinger = 1;

/// A knob in a track on a screen-sized canvas, writing the gamepad's left stick, with the plane's
/// action set listening to it.
class OnScreenJoystickTest : public ::testing::Test {
  protected:
    OnScreenJoystickTest() {
        canvas = CreateUIObject("Canvas")->AddComponent<Canvas>();
        GameObject* track = CreateUIObject("Track", &canvas->transform());
        RectTransform& trackRect = *RectTransform::Of(*track);
        // With both anchors in the canvas's lower left corner, the size below is the track's own
        // size and does not stretch with the screen.
        trackRect.SetAnchors({0, 0}, {0, 0});
        trackRect.SetSizeDelta({300, 120});
        trackRect.SetAnchoredPosition({400, 300});
        GameObject* knobObject = CreateUIObject("Knob", &track->transform());
        knob = RectTransform::Of(*knobObject);
        knob->SetSizeDelta({80, 80});
        knob->SetAnchoredPosition(kRest);
        knobObject->AddComponent<Image>();
        joystick = knobObject->AddComponent<OnScreenJoystick>("<Gamepad>/leftStick");

        actions = InputActionAsset::FromJson(kControllerJson);
        log.Listen(actions->FindAction("Horizontal"));
        actions->Enable();
        clock.Frames(1);
    }

    /// The knob's centre at rest, in screen pixels.
    Vector2 RestOnScreen() const {
        // Starts from the fixed rest position and not from the knob's current one, so the result
        // is the same while the knob is dragged. The track's transform and the canvas scale are
        // both applied, so call it again after a change of screen size.
        return canvas->CanvasToScreen(knob->Parent()->TransformPoint(kRest).ToVector2());
    }
    // Reads the control itself, so it shows what the joystick writes even when no action is bound
    // to that path.
    Vector2 Value() const { return joystick->Control()->ReadVector2(); }
    Vector2 KnobOffset() const { return knob->AnchoredPosition() - kRest; }

    void Down(Vector2 screen) {
        EventSystem::Current().PointerDown(screen, kFinger);
        clock.Frames(2);
    }
    void Move(Vector2 screen) {
        EventSystem::Current().PointerMove(screen, kFinger);
        clock.Frames(2);
    }
    void Up(Vector2 screen) {
        EventSystem::Current().PointerUp(screen, kFinger);
        clock.Frames(2);
    }

    static constexpr Vector2 kRest{10, -5};  // the knob need not rest at the track's centre

    // Declared ahead of the clock, which is built from it; members are initialised in the order
    // they are declared.
    Engine engine;
    FrameClock clock{engine};
    Canvas* canvas = nullptr;
    RectTransform* knob = nullptr;
    OnScreenJoystick* joystick = nullptr;
    std::unique_ptr<InputActionAsset> actions;
    ActionLog log;
};

TEST_F(OnScreenJoystickTest, FollowsTheFingerSidewaysWithinItsRangeAndSendsTheDeflection) {
    struct Case {
        const char* name;
        Vector2 press;  // from the knob's centre
        std::vector<Vector2> moves;
        // The value is the knob's sideways offset divided by the range: 80 units at a range of 100
        // give 0.8, while at 50 the knob stops at 50 and gives 1.
        Vector2 value;
        float knobX;
        float range = 50.f;
    };
    const Case cases[] = {
        {"25 right", {0, 0}, {{25, 0}}, {0.5f, 0}, 25.f},
        {"80 right stops at the range", {0, 0}, {{80, 0}}, {1.f, 0}, 50.f},
        {"80 left", {0, 0}, {{-80, 0}}, {-1.f, 0}, -50.f},
        {"straight up", {0, 0}, {{0, 60}}, {0, 0}, 0.f},
        {"straight down", {0, 0}, {{0, -30}}, {0, 0}, 0.f},
        {"up and to the right", {0, 0}, {{30, -40}}, {0.6f, 0}, 30.f},
        {"out past the range and back", {0, 0}, {{90, 0}, {-20, 10}}, {-0.4f, 0}, -20.f},
        {"off-centre press, measured from the press", {30, 20}, {{40, 20}}, {0.2f, 0}, 10.f},
        {"wider range", {0, 0}, {{80, 0}}, {0.8f, 0}, 80.f, 100.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set anew for each row, because all rows share one joystick and a wider range would
        // otherwise carry over.
        joystick->SetMovementRange(c.range);
        const Vector2 origin = RestOnScreen();
        Down(origin + c.press);
        EXPECT_EQ(Value(), Vector2(0, 0)) << "a press alone sends nothing";
        EXPECT_EQ(KnobOffset(), Vector2(0, 0));
        for (Vector2 move : c.moves) {
            // Moves are positions from the resting centre, not steps: {90, 0} then {-20, 10} ends
            // at -20, and -20 ÷ 50 = -0.4. What counts is the distance from the press, so pressing
            // at 30 and moving to 40 gives 10 ÷ 50 = 0.2.
            Move(origin + move);
        }
        EXPECT_NEAR(Value().x, c.value.x, 1e-5f);
        EXPECT_EQ(Value().y, 0.f);
        EXPECT_NEAR(KnobOffset().x, c.knobX, 1e-4f);
        EXPECT_EQ(KnobOffset().y, 0.f);

        // Lifts far from both knob and track, so letting go cannot depend on where the finger ends
        // up.
        Up(origin + Vector2(200, 200));
        EXPECT_EQ(Value(), Vector2(0, 0)) << "lifting always lets go";
        EXPECT_EQ(KnobOffset(), Vector2(0, 0));
        log.Take();
    }
}

TEST_F(OnScreenJoystickTest, TheSteeringActionHearsEachChangeAndTheReturnToZero) {
    const Vector2 origin = RestOnScreen();
    Down(origin);
    Move(origin + Vector2(0, 40));
    EXPECT_THAT(log.Take(), IsEmpty()) << "vertical movement never reaches the action";
    // 25 of 50 units gives 0.5, and 80 is held at 1. The lift is heard as one more Performed with
    // a value of zero, not as a Canceled.
    Move(origin + Vector2(25, 40));
    Move(origin + Vector2(80, 0));
    Up(origin + Vector2(80, 0));
    EXPECT_THAT(log.Take(),
                ElementsAre("Horizontal.Performed (0.5, 0)", "Horizontal.Performed (1, 0)",
                            "Horizontal.Performed (0, 0)"));
}

TEST_F(OnScreenJoystickTest, DistancesAreInTheTrackUnitsWhateverTheScreenSize) {
    // Twice the reference resolution: a canvas unit is two pixels.
    Canvas::SetScreenSize(3840, 2160);
    clock.Frames(1);
    // Measured after the resize, since the knob's place in pixels has moved. 50 pixels are 25
    // units, and 25 ÷ 50 = 0.5.
    const Vector2 origin = RestOnScreen();
    Down(origin);
    Move(origin + Vector2(50, 0));
    EXPECT_NEAR(Value().x, 0.5f, 1e-5f);
    EXPECT_NEAR(KnobOffset().x, 25.f, 1e-4f);
    Up(origin);
}

TEST_F(OnScreenJoystickTest, ThePathCanBeChangedThroughTheControlPathSetting) {
    // Changed before the press, so the whole drag goes to the new control.
    joystick->SetControlPathInternal("<Gamepad>/rightStick");
    EXPECT_EQ(joystick->ControlPathInternal(), "<Gamepad>/rightStick");
    const Vector2 origin = RestOnScreen();
    Down(origin);
    Move(origin + Vector2(-25, 0));
    EXPECT_EQ(Value(), Vector2(-0.5f, 0));
    EXPECT_THAT(log.Take(), IsEmpty()) << "the right stick does not steer";
    Up(origin);
}

}  // namespace
}  // namespace aero::test
