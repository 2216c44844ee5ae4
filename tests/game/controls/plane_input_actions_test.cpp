/*
 * Checks the plane's input action set against simulated devices: its names and bindings, the
 * phases delivered for presses and releases, and the ways to receive them, by event or through a
 * receiver object. Tests queue a value for a control path and run a frame, after which the log
 * holds what the actions announced. Sets start disabled, so a test must enable one before anything
 * is delivered. A second set in some tests shows that state belongs to one instance.
 */
#include "game/controls/plane_input_actions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/input/input_action_map.h"
#include "engine/input/input_system.h"
#include "engine/input/mouse.h"
#include "game/controls/i_controller_actions.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives "Action.Phase", with " x,y" added for vector values only. The casts cut fractions off, so
// 0.5 would read as 0 and only whole values can be told apart.
std::string Describe(const InputActionCallbackContext& c) {
    std::string text = c.Action().Name() + "." + ToString(c.Phase());
    if (c.ValueIsVector2()) {
        const Vector2 v = c.ReadValue<Vector2>();
        text += " " + std::to_string(static_cast<int>(v.x)) + "," +
                std::to_string(static_cast<int>(v.y));
    }
    return text;
}

/// Logs every phase of every action of one set.
struct PhaseLog {
    std::vector<std::string> entries;

    void Listen(PlaneInputActions& set) {
        for (InputAction* action : set.Actions()) {
            for (InputActionEvent* phase :
                 {&action->started, &action->performed, &action->canceled}) {
                // The callback holds a pointer to this log, so the log must not be moved, and must
                // stay alive for as long as the set can deliver.
                phase->Add([this](const InputActionCallbackContext& c) {
                    entries.push_back(Describe(c));
                });
            }
        }
    }
    // Hands over the entries and leaves the log empty, so each check sees only what came since the
    // last one.
    std::vector<std::string> Take() { return std::exchange(entries, {}); }
};

class PlaneInputActionsTest : public ::testing::Test {
  protected:
    // The members below are initialised in this order: the input service is fetched from the
    // engine and the clock is built on it, so the engine must come first.
    Engine engine;
    InputSystem& input = engine.Service<InputSystem>();
    FrameClock clock{engine};
    PlaneInputActions actions;
    PhaseLog log;

    // Press and release get a frame each, so that both edges are seen; after a tap the control is
    // back at 0.
    void Tap(const char* path) {
        input.QueueValue(path, 1.f);
        clock.Frames(1);
        input.QueueValue(path, 0.f);
        clock.Frames(1);
    }
};

TEST_F(PlaneInputActionsTest, TheControllerMapHoldsTheFiveActionsInOrder) {
    ControllerActions controller = actions.Controller();
    // The wrapper converts to the map it stands for, which gives access to lookups by name.
    InputActionMap& map = controller;
    EXPECT_EQ(map.Name(), "Controller");
    EXPECT_EQ(actions.asset().Name(), "PlaneInputActions");
    EXPECT_THAT(actions.controlSchemes(), IsEmpty());
    std::vector<std::string> names;
    for (const auto& action : map.Actions()) {
        names.push_back(action->Name());
    }
    EXPECT_THAT(names,
                ElementsAre("Horizontal", "ForwardThrust", "Fire", "MissileFire", "StartGame"));
    // Compares addresses: the accessor must give the very action that a lookup by name finds, not
    // an equal copy.
    EXPECT_EQ(&controller.Horizontal(), &map.FindAction("Horizontal"));
    EXPECT_EQ(&controller.StartGame(), &map.FindAction("StartGame"));
    for (const InputBinding* binding : actions.bindings()) {
        EXPECT_EQ(binding->groups, "") << binding->path;
    }
    EXPECT_FALSE(controller.enabled()) << "a new set is disabled";
}

TEST_F(PlaneInputActionsTest, EveryBindingReachesItsAction) {
    struct Case {
        const char* path;
        // Expected entries for the frame of the press, and below for the frame of the release.
        // Empty lists mark a key that no action listens to, such as S or space.
        std::vector<std::string> press;
        std::vector<std::string> release;
    };
    const std::vector<Case> cases = {
        {"<Keyboard>/w",
         {"ForwardThrust.Started", "ForwardThrust.Performed"},
         {"ForwardThrust.Canceled"}},
        {"<Gamepad>/buttonSouth",
         {"ForwardThrust.Started", "ForwardThrust.Performed"},
         {"ForwardThrust.Canceled"}},
        {"<Mouse>/leftButton", {"Fire.Started", "Fire.Performed"}, {"Fire.Canceled"}},
        {"<Gamepad>/rightShoulder", {"Fire.Started", "Fire.Performed"}, {"Fire.Canceled"}},
        {"<Mouse>/rightButton",
         {"MissileFire.Started", "MissileFire.Performed"},
         {"MissileFire.Canceled"}},
        {"<Gamepad>/leftShoulder",
         {"MissileFire.Started", "MissileFire.Performed"},
         {"MissileFire.Canceled"}},
        {"<Keyboard>/enter", {"StartGame.Started", "StartGame.Performed"}, {"StartGame.Canceled"}},
        {"<Gamepad>/start", {"StartGame.Started", "StartGame.Performed"}, {"StartGame.Canceled"}},
        {"<Keyboard>/a", {"Horizontal.Performed -1,0"}, {"Horizontal.Performed 0,0"}},
        {"<Keyboard>/d", {"Horizontal.Performed 1,0"}, {"Horizontal.Performed 0,0"}},
        {"<Keyboard>/s", {}, {}},
        {"<Keyboard>/space", {}, {}},
    };
    log.Listen(actions);
    actions.Enable();
    // All rows share one enabled set, and each releases its control before the next starts, so two
    // controls of the same action do not overlap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        input.QueueValue(c.path, 1.f);
        clock.Frames(1);
        EXPECT_EQ(log.Take(), c.press);
        input.QueueValue(c.path, 0.f);
        clock.Frames(1);
        EXPECT_EQ(log.Take(), c.release);
    }
    input.QueueValue("<Gamepad>/leftStick", Vector2(1.f, -1.f));
    clock.Frames(1);
    EXPECT_THAT(log.Take(), ElementsAre("Horizontal.Performed 1,-1")) << "y reaches the action";
}

TEST_F(PlaneInputActionsTest, HoldingFirePerformsOnceAndANewPressIsNeeded) {
    int volleys = 0;
    actions.Controller().Fire().performed.Add(
        [&](const InputActionCallbackContext&) { ++volleys; });
    actions.Enable();
    input.GetMouse().Press("leftButton");
    // The button stays down for 30 frames and still counts as one press.
    clock.Frames(30);
    EXPECT_EQ(volleys, 1);
    input.GetMouse().Release("leftButton");
    clock.Frames(1);
    // The frame after the release matters: it lets the button be seen as up, so this counts as a
    // new press.
    input.GetMouse().Press("leftButton");
    clock.Frames(1);
    EXPECT_EQ(volleys, 2);
}

TEST_F(PlaneInputActionsTest, SetsAreIndependentAndANeverEnabledSetDeliversNothing) {
    PlaneInputActions other;
    PhaseLog otherLog;
    log.Listen(actions);
    otherLog.Listen(other);

    // Both sets have listeners but neither is enabled yet, so a tap reaches no one.
    Tap("<Keyboard>/enter");
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_THAT(otherLog.Take(), IsEmpty());

    other.Enable();
    EXPECT_FALSE(actions.Controller().enabled());
    Tap("<Keyboard>/enter");
    EXPECT_THAT(log.Take(), IsEmpty());
    EXPECT_THAT(otherLog.Take(),
                ElementsAre("StartGame.Started", "StartGame.Performed", "StartGame.Canceled"));

    // The roles are swapped, which also shows that a set that was once enabled falls silent again
    // when disabled.
    actions.Enable();
    other.Disable();
    Tap("<Mouse>/rightButton");
    EXPECT_THAT(log.Take(), ElementsAre("MissileFire.Started", "MissileFire.Performed",
                                        "MissileFire.Canceled"));
    EXPECT_THAT(otherLog.Take(), IsEmpty());
}

/// A receiver logging "name.operation.phase".
class Receiver : public IControllerActions {
  public:
    // The list is held by reference, so two receivers can write to the same one and their calls
    // appear in true order. It must outlive them both.
    Receiver(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    // All phases of an action arrive at one method, and the context tells them apart. The five
    // overrides differ only in the name they log.
    void OnHorizontal(const CallbackContext& c) override { Log("OnHorizontal", c); }
    void OnForwardThrust(const CallbackContext& c) override { Log("OnForwardThrust", c); }
    void OnFire(const CallbackContext& c) override { Log("OnFire", c); }
    void OnMissileFire(const CallbackContext& c) override { Log("OnMissileFire", c); }
    void OnStartGame(const CallbackContext& c) override { Log("OnStartGame", c); }

  private:
    void Log(const char* operation, const CallbackContext& c) {
        log_.push_back(name_ + "." + operation + "." + ToString(c.Phase()));
    }
    std::string name_;
    std::vector<std::string>& log_;
};

TEST_F(PlaneInputActionsTest, SetCallbacksMovesAllThreePhasesFromOneReceiverToTheNext) {
    std::vector<std::string> calls;
    Receiver first("first", calls);
    Receiver second("second", calls);
    ControllerActions controller = actions.Controller();
    actions.Enable();

    controller.SetCallbacks(&first);
    Tap("<Keyboard>/w");
    EXPECT_THAT(calls,
                ElementsAre("first.OnForwardThrust.Started", "first.OnForwardThrust.Performed",
                            "first.OnForwardThrust.Canceled"));
    calls.clear();

    // Replaces the first receiver instead of joining it: no entry from "first" may appear after
    // this.
    controller.SetCallbacks(&second);
    Tap("<Gamepad>/start");
    // Pressing and releasing D are both Performed, with 1 and then 0. The receiver does not log
    // values, so the two entries look alike.
    Tap("<Keyboard>/d");
    EXPECT_THAT(calls, ElementsAre("second.OnStartGame.Started", "second.OnStartGame.Performed",
                                   "second.OnStartGame.Canceled", "second.OnHorizontal.Performed",
                                   "second.OnHorizontal.Performed"));
    calls.clear();

    // Null takes the current receiver out and puts none in; the set itself stays enabled.
    controller.SetCallbacks(nullptr);
    Tap("<Mouse>/leftButton");
    EXPECT_THAT(calls, IsEmpty());
    EXPECT_EQ(controller.Fire().started.Count(), 0u) << "nothing left behind";
}

TEST_F(PlaneInputActionsTest, FindActionPassesThroughToTheParsedSet) {
    // An action is found by "Map/Action" or by its bare name in any letter case. An unknown name
    // gives null, or throws when the second argument is true.
    EXPECT_EQ(actions.FindAction("Controller/Fire"), &actions.Controller().Fire());
    EXPECT_EQ(actions.FindAction("missilefire"), &actions.Controller().MissileFire());
    EXPECT_EQ(actions.FindAction("Loop"), nullptr);
    EXPECT_THROW(actions.FindAction("Loop", true), std::invalid_argument);
    EXPECT_TRUE(actions.Contains(actions.Controller().Horizontal()));
    PlaneInputActions other;
    // The other set has an action of the same name, so membership goes by the object and not by
    // its name.
    EXPECT_FALSE(actions.Contains(other.Controller().Horizontal()));
}

TEST_F(PlaneInputActionsTest, ABindingMaskKeepsOnlyTheMatchingBindings) {
    log.Listen(actions);
    InputBinding mask;
    mask.path = "<Keyboard>/enter";
    // Both tapped controls belong to StartGame, so the action is enabled in either case and only
    // the mask can keep the gamepad's press out.
    actions.SetBindingMask(mask);
    actions.Enable();
    Tap("<Gamepad>/start");
    EXPECT_THAT(log.Take(), IsEmpty());
    Tap("<Keyboard>/enter");
    EXPECT_THAT(log.Take(),
                ElementsAre("StartGame.Started", "StartGame.Performed", "StartGame.Canceled"));
}

}  // namespace
}  // namespace aero::test
