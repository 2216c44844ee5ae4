/*
 * Drives input actions through whole frames and checks which phases they report. A test queues
 * device values, runs Frames so that they are delivered, then reads the callbacks that ActionLog
 * collected as text such as "Fire.Started 1". Take also empties the log, so a later Take shows
 * what happened since the last one. Nothing is heard until an action is both listened to and
 * enabled. The last two tests use handlers of their own to check the place of callbacks within a
 * frame and the removal of handlers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "input_test_support.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives the tests an engine and input from InputFixtureBase plus one asset and one log. GoogleTest
// builds a new fixture object per test, so enabled states, held buttons and log entries do not
// carry over.
class InputActions : public ::testing::Test, public InputFixtureBase {
  protected:
    // Loaded but not enabled; a test enables the whole asset or a single action when it is ready
    // to listen.
    std::unique_ptr<InputActionAsset> plane = InputActionAsset::FromJson(kControllerJson);
    ActionLog log;

    // FindAction throws on an unknown name, so a typing error fails the test at once and no null
    // check is needed.
    InputAction& Action(const char* name) { return plane->FindAction(name); }
    Keyboard& Keys() { return input.GetKeyboard(); }
};

// Fire is bound to the left mouse button and the right gamepad shoulder, and the action counts as
// pressed while either is held. Performed comes with the press, Canceled with the release of the
// last one held.
TEST_F(InputActions, ButtonStartsAndPerformsOnPressOnceAndCancelsOnRelease) {
    InputAction& fire = Action("Fire");
    log.Listen(fire);
    fire.Enable();

    input.GetMouse().Press("leftButton");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("Fire.Started 1", "Fire.Performed 1"));
    EXPECT_EQ(fire.Phase(), InputActionPhase::Performed);
    // Ten more frames without a value change must add nothing, and Take proves it because the
    // previous call emptied the log.
    Frames(10);
    EXPECT_THAT(log.Take(), IsEmpty()) << "holding performs once";

    // A second bound control held meanwhile keeps the action pressed.
    input.GetGamepad().Press("rightShoulder");
    Frames();
    input.GetMouse().Release("leftButton");
    Frames();
    EXPECT_THAT(log.Take(), IsEmpty());
    input.GetGamepad().Release("rightShoulder");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("Fire.Canceled 0"));
    EXPECT_EQ(fire.Phase(), InputActionPhase::Waiting);

    // A second full press shows that the cancel brought the action back to a state from which it
    // can start again.
    input.GetMouse().Press("leftButton");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("Fire.Started 1", "Fire.Performed 1"));
}

// The context is examined inside the callback, while the control and time are copied out and
// checked after the frame.
TEST_F(InputActions, CallbackContextTellsTheControlTheTimeAndTheValueKind) {
    InputAction& fire = Action("Fire");
    const InputControl* control = nullptr;
    // A negative start value cannot be mistaken for a real clock reading.
    double time = -1;
    fire.performed.Add([&](const InputActionCallbackContext& c) {
        control = c.Control();
        time = c.Time();
        EXPECT_EQ(&c.Action(), &fire);
        EXPECT_FLOAT_EQ(c.ReadValue<float>(), 1.0f);
        // Fire carries a float, so reading it as another type must throw instead of converting.
        EXPECT_THROW(c.ReadValue<Vector2>(), std::logic_error);
    });
    fire.Enable();
    Frames(3);
    input.GetGamepad().Press("rightShoulder");
    Frames();
    // Fatal on purpose: if the callback never ran, the next line would dereference null.
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Path(), "<Gamepad>/rightShoulder");
    // Three idle frames plus the delivering one, at 60 frames per second, put the clock at 4/60.
    EXPECT_DOUBLE_EQ(time, 4.0 / 60.0);
}

// One analog trigger driven through a sequence of values, one per frame, for each action type and
// interaction; the phases of each frame are listed between bars.
TEST_F(InputActions, TypesAndInteractionsTurnValueChangesIntoPhases) {
    struct Case {
        const char* type;
        const char* interactions;
        std::vector<float> values;
        const char* expected;
    };
    // With no interaction, 0.4 does not press and 0.6 does, then 0.45 still holds and 0.3
    // releases. With pressPoint=0.8, 0.7 is too little, 0.9 presses and 0.5 already releases, so
    // the release level rises with the press point. Behavior 1 performs on release and 2 on both
    // edges; neither reports Canceled. PassThrough has no Started or Canceled unless an
    // interaction supplies them.
    const std::vector<Case> cases = {
        {"Button",
         "",
         {1, 0, 1, 0},
         "Started 1, Performed 1 | Canceled 0 | Started 1, Performed 1 | Canceled 0"},
        {"Button", "", {0.4f}, ""},
        {"Button", "", {0.6f, 0.45f, 0.3f}, "Started 0.6, Performed 0.6 |  | Canceled 0"},
        {"Button", "Press", {1, 0}, "Started 1, Performed 1 | Canceled 0"},
        {"Button", "Press(behavior=1)", {1, 0}, "Started 1 | Performed 0"},
        {"Button", "Press(behavior=2)", {1, 0}, "Started 1, Performed 1 | Performed 0"},
        {"Button",
         "Press(pressPoint=0.8)",
         {0.7f, 0.9f, 0.5f},
         " | Started 0.9, Performed 0.9 | Canceled 0"},
        {"Value", "", {0.2f, 0.5f, 0}, "Started 0.2, Performed 0.2 | Performed 0.5 | Canceled 0"},
        {"PassThrough", "", {0.2f, 0.5f, 0}, "Performed 0.2 | Performed 0.5 | Performed 0"},
        {"PassThrough", "Press", {1, 0}, "Started 1, Performed 1 | Canceled 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " '" + c.interactions + "'");
        // A fresh asset per case, destroyed at the end of the iteration, so listeners and phases
        // of one case cannot affect the next.
        const auto asset = InputActionAsset::FromJson(
            std::string(R"({"maps": [{"name": "M", "actions": [{"name": "A", "type": ")") + c.type +
            R"(", "interactions": ")" + c.interactions +
            R"("}], "bindings": [{"path": "<Gamepad>/rightTrigger", "action": "A"}]}]})");
        ActionLog phases;
        phases.Listen(asset->FindAction("A"));
        asset->Enable();
        std::string frames;
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            // One value per frame, so the entries taken after Frames belong to this value alone.
            input.QueueValue("<Gamepad>/rightTrigger", c.values[i]);
            Frames();
            std::string thisFrame;
            for (const std::string& entry : phases.Take()) {
                thisFrame += (thisFrame.empty() ? "" : ", ") + entry.substr(2);  // drop "A."
            }
            // The bar is added even when a frame reported nothing. That is why 0.6, 0.45, 0.3
            // gives two bars with just spaces between them, and why a silent first frame makes the
            // text begin with a space.
            frames += (i == 0 ? "" : " | ") + thisFrame;
        }
        EXPECT_EQ(frames, c.expected);
        // The devices are shared by all cases, so the trigger is put back to rest. After the 0.4
        // case, for example, it would otherwise still be at 0.4.
        input.QueueValue("<Gamepad>/rightTrigger", 0.0f);
        Frames();
    }
}

// For a PassThrough action zero is a value like the others: returning to rest gives Performed (0,
// 0), not Canceled.
TEST_F(InputActions, PassThroughPerformsOnEveryStickChangeIncludingTheReturnToZero) {
    InputAction& horizontal = Action("Horizontal");
    log.Listen(horizontal);
    horizontal.Enable();
    for (Vector2 v : {Vector2(0.5f, 0.25f), Vector2(1, 0), Vector2(0, 0)}) {
        input.GetGamepad().Queue("leftStick", v);
        Frames();
    }
    EXPECT_THAT(log.Take(),
                ElementsAre("Horizontal.Performed (0.5, 0.25)", "Horizontal.Performed (1, 0)",
                            "Horizontal.Performed (0, 0)"));
    EXPECT_EQ(horizontal.ReadValue<Vector2>(), Vector2(0, 0));
}

// The keys a and d stand for (-1, 0) and (1, 0) and are summed. Pressing a gives -1, adding d
// gives 0, letting go of a leaves 1, and letting go of d ends at 0.
TEST_F(InputActions, TwoDimensionalCompositeCancelsOpposingKeysAndReleasingSendsZero) {
    InputAction& horizontal = Action("Horizontal");
    log.Listen(horizontal);
    horizontal.Enable();

    Keys().Press("a");
    Frames();
    Keys().Press("d");
    Frames();
    Keys().Release("a");
    Frames();
    Keys().Release("d");
    Frames();
    EXPECT_THAT(log.Take(),
                ElementsAre("Horizontal.Performed (-1, 0)", "Horizontal.Performed (0, 0)",
                            "Horizontal.Performed (1, 0)", "Horizontal.Performed (0, 0)"));

    // Both pressed in one frame end at 0; both released in one frame end at 0 again.
    Keys().Press("a");
    Keys().Press("d");
    Frames();
    // Two key changes in one frame may pass through a value such as (-1, 0) first, so just the
    // last entry is checked.
    EXPECT_EQ(log.Take().back(), "Horizontal.Performed (0, 0)");
    Keys().Release("a");
    Keys().Release("d");
    Frames();
    EXPECT_EQ(log.Take().back(), "Horizontal.Performed (0, 0)");
    EXPECT_EQ(horizontal.ReadValue<Vector2>(), Vector2(0, 0));
}

// Queued values are applied one after another, not merged to the final state, so a tap shorter
// than a frame still gives its three phases. Keeping just the last value per control would lose
// it.
TEST_F(InputActions, PressAndReleaseQueuedForOneFrameStillPerform) {
    log.Listen(Action("Fire"));
    log.Listen(Action("ForwardThrust"));
    plane->Enable();
    input.GetMouse().Press("leftButton");
    input.GetMouse().Release("leftButton");
    Keys().Press("w");
    Keys().Release("w");
    Frames();
    // The entries follow the order in which the values were queued, mouse before keyboard.
    EXPECT_THAT(log.Take(), ElementsAre("Fire.Started 1", "Fire.Performed 1", "Fire.Canceled 0",
                                        "ForwardThrust.Started 1", "ForwardThrust.Performed 1",
                                        "ForwardThrust.Canceled 0"));
}

// Two assets loaded from the same JSON share the devices but keep their own enabled state and
// phases.
TEST_F(InputActions, SetsAreIndependentADisabledOneDeliversNothing) {
    const auto manager = InputActionAsset::FromJson(kControllerJson);
    ActionLog managerLog;
    managerLog.Listen(manager->FindAction("StartGame"));
    log.Listen(Action("StartGame"));
    manager->Enable();  // the plane's set is never enabled

    Keys().Press("enter");
    Frames();
    Keys().Release("enter");
    Frames();
    EXPECT_THAT(managerLog.Take(), ElementsAre("StartGame.Started 1", "StartGame.Performed 1",
                                               "StartGame.Canceled 0"));
    EXPECT_THAT(log.Take(), IsEmpty());

    plane->Enable();  // both enabled: both react to the same key
    Keys().Press("enter");
    Frames();
    EXPECT_THAT(managerLog.Take(), ElementsAre("StartGame.Started 1", "StartGame.Performed 1"));
    EXPECT_THAT(log.Take(), ElementsAre("StartGame.Started 1", "StartGame.Performed 1"));

    // No frame runs between this and the check: disabling a pressed action cancels it inside the
    // call.
    manager->Disable();
    EXPECT_THAT(managerLog.Take(), ElementsAre("StartGame.Canceled 0"));
    // The key is still down from before, so it is released and pressed again in one frame. The
    // plane's set reports both, beginning with the cancel of its earlier press.
    Keys().Release("enter");
    Keys().Press("enter");
    Frames();
    EXPECT_THAT(managerLog.Take(), IsEmpty());
    EXPECT_THAT(log.Take(), ElementsAre("StartGame.Canceled 0", "StartGame.Started 1",
                                        "StartGame.Performed 1"));
}

TEST_F(InputActions, DisablingCancelsAtOnceAndAHeldKeyNeedsANewPressAfterEnabling) {
    InputAction& thrust = Action("ForwardThrust");
    log.Listen(thrust);
    plane->Enable();
    Keys().Press("w");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("ForwardThrust.Started 1", "ForwardThrust.Performed 1"));

    // Disabling one map is enough, and the action ends in phase Disabled rather than Waiting.
    plane->FindActionMap("Controller").Disable();
    EXPECT_THAT(log.Take(), ElementsAre("ForwardThrust.Canceled 0"));
    EXPECT_EQ(thrust.Phase(), InputActionPhase::Disabled);
    // The key goes up and down again while the map is disabled, which leaves it held without the
    // action having seen the press.
    Keys().Release("w");
    Frames();
    Keys().Press("w");
    Frames();
    EXPECT_THAT(log.Take(), IsEmpty());

    plane->Enable();  // w is still held: no initial state check for buttons
    Frames();
    EXPECT_THAT(log.Take(), IsEmpty());
    Keys().Release("w");
    Keys().Press("w");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("ForwardThrust.Started 1", "ForwardThrust.Performed 1"));
}

// The action gives no type and behaves as a Value action here. The stick is moved before enabling
// and not afterwards, so the phases can come just from the initial check. Buttons differ, as the
// previous test shows.
TEST_F(InputActions, ValueActionsCheckTheirInitialStateWhenEnabled) {
    const auto asset = InputActionAsset::FromJson(
        R"({"maps": [{"name": "M", "actions": [{"name": "Aim", "expectedControlType": "Vector2"}],
            "bindings": [{"path": "<Gamepad>/rightStick", "action": "Aim"}]}]})");
    input.GetGamepad().Queue("rightStick", Vector2(0, 1));
    Frames();
    ActionLog aim;
    aim.Listen(asset->FindAction("Aim"));
    asset->Enable();
    EXPECT_THAT(aim.Take(), IsEmpty()) << "the check waits for the next delivery";
    Frames();
    EXPECT_THAT(aim.Take(), ElementsAre("Aim.Started (0, 1)", "Aim.Performed (0, 1)"));
}

TEST_F(InputActions, BindingMaskLimitsASetToOneGroup) {
    log.Listen(Action("Fire"));
    plane->Enable();
    // Set after enabling, so the mask has to work on actions that are already live.
    plane->SetBindingMask(InputBinding::MaskByGroup("Gamepad"));
    input.GetMouse().Press("leftButton");
    Frames();
    EXPECT_THAT(log.Take(), IsEmpty());
    input.GetGamepad().Press("rightShoulder");
    Frames();
    EXPECT_THAT(log.Take(), ElementsAre("Fire.Started 1", "Fire.Performed 1"));
    // Changing the mask cancels the pressed action at once, without a frame. Both buttons are
    // still held at this point, yet no new Started follows.
    plane->SetBindingMask(std::nullopt);
    EXPECT_THAT(log.Take(), ElementsAre("Fire.Canceled 0"));
}

// Writes the name of each engine call into a journal that the input callbacks also write to, so
// one list shows the order of both. It stores a reference, so no frame may run once the journal is
// gone.
class FrameRecorder : public Behaviour {
  public:
    explicit FrameRecorder(std::vector<std::string>& journal) : journal_(journal) {}

  protected:
    void FixedUpdate() override { journal_.push_back("FixedUpdate"); }
    void Update() override { journal_.push_back("Update"); }

  private:
    std::vector<std::string>& journal_;
};

// The expected order in a frame is input callbacks, then fixed steps. A value queued from inside a
// callback is not delivered in the same pass but at the start of the next frame, which keeps a
// handler from feeding itself endlessly.
TEST_F(InputActions, CallbacksRunAtFrameStartBeforeFixedStepsAndInputQueuedThereWaits) {
    std::vector<std::string> journal;
    engine.CreateObject("recorder")->AddComponent<FrameRecorder>(journal);
    Frames();  // the recorder starts
    // Drops what the starting frame wrote, so that front() below refers to the frame under test.
    journal.clear();

    InputAction& fire = Action("Fire");
    fire.performed.Add([&](const InputActionCallbackContext&) {
        journal.push_back("Fire");
        // Queues the release while the press is still being delivered.
        input.GetMouse().Release("leftButton");
    });
    fire.canceled.Add([&](const InputActionCallbackContext&) { journal.push_back("Released"); });
    fire.Enable();
    input.GetMouse().Press("leftButton");
    engine.AdvanceTo(2.0 / 60.0 + 0.02);  // a frame with at least one fixed step
    EXPECT_EQ(journal.front(), "Fire");
    EXPECT_EQ(journal[1], "FixedUpdate");
    // The release was queued before the fixed steps of this frame, so its absence shows that it
    // was held back.
    EXPECT_THAT(journal, ::testing::Not(::testing::Contains("Released")));
    journal.clear();
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(journal.front(), "Released");
}

// Uses a plain TEST with a local InputFixtureBase, since handlers are added directly and no log is
// needed.
TEST(InputActionEvent, RemovalTakesEffectFromTheNextCallAndOwnersDestroyedAreSkippedAtOnce) {
    InputFixtureBase f;
    const auto asset = InputActionAsset::FromJson(kControllerJson);
    InputAction& fire = asset->FindAction("Fire");
    std::vector<std::string> calls;
    GameObject* owner = f.engine.CreateObject("owner");
    // Declared ahead because the first handler needs the id of a handler added after it. Captured
    // by reference, it holds the real id by the time the event runs.
    InputActionEvent::HandlerId second = 0;
    fire.performed.Add([&](const InputActionCallbackContext&) {
        calls.push_back("first");
        // Removes a handler later in the list while the list is being run. On the second press the
        // id is already gone and the call changes nothing.
        fire.performed.Remove(second);
    });
    second =
        fire.performed.Add([&](const InputActionCallbackContext&) { calls.push_back("second"); });
    // This overload ties the handler to a game object, so destroying the object is enough to end
    // it without a Remove.
    fire.performed.Add(*owner,
                       [&](const InputActionCallbackContext&) { calls.push_back("owned"); });
    fire.Enable();

    f.input.GetMouse().Press("leftButton");
    f.Frames();
    EXPECT_THAT(calls, ElementsAre("first", "second", "owned"))
        << "the call runs the list as it stood when it began";
    // False means that the id is no longer registered: the first handler's removal did take
    // effect.
    EXPECT_FALSE(fire.performed.Remove(second));

    Destroy(owner);
    // Fire must be let go before it can perform again.
    f.input.GetMouse().Release("leftButton");
    f.Frames();
    // Forgets the three calls of the first press, so that the next check sees just the second.
    calls.clear();
    f.input.GetMouse().Press("leftButton");
    f.Frames();
    EXPECT_THAT(calls, ElementsAre("first"));
    // The handler of the destroyed owner is gone from the list as well, not merely skipped.
    EXPECT_EQ(fire.performed.Count(), 1u);
}

}  // namespace
}  // namespace aero::test
