/*
 * Tests the layer below actions: control paths, the devices' controls and the ways values get into
 * them. Paths are parsed to a layout and a canonical control name. Values then enter either by
 * QueueValue, which throws on a bad request, or by the Feed methods, which return false. Both wait
 * in a queue until Frames delivers them, so tests write first, run a frame and then read. Tests
 * that touch devices create their own InputFixtureBase, so no control state is left from another
 * test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/gamepad.h"
#include "engine/input/input_control_path.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/stick_dead_zone.h"
#include "engine/input/touchscreen.h"
#include "input_test_support.h"

namespace aero::test {
namespace {

// Parsing ignores case and resolves aliases, so differently written paths compare equal
// afterwards.
TEST(InputControlPath, ParsesKnownPathsToTheirCanonicalControl) {
    struct Case {
        const char* path;
        const char* layout;
        const char* control;
    };
    // Examples of the mapping: LEFTARROW becomes leftArrow, digit7 becomes 7, the gamepad's a
    // becomes buttonSouth and triangle buttonNorth. The primary touch is touch0, and a bare press
    // on the touchscreen means touch0/press.
    const Case cases[] = {
        {"<Keyboard>/w", "Keyboard", "w"},
        {"<Keyboard>/enter", "Keyboard", "enter"},
        {"<Keyboard>/space", "Keyboard", "space"},
        {"<Keyboard>/leftArrow", "Keyboard", "leftArrow"},
        {"<keyboard>/LEFTARROW", "Keyboard", "leftArrow"},
        {"<Keyboard>/0", "Keyboard", "0"},
        {"<Keyboard>/digit7", "Keyboard", "7"},
        {"<Keyboard>/numpad9", "Keyboard", "numpad9"},
        {"<Keyboard>/f12", "Keyboard", "f12"},
        {"<Keyboard>/escape", "Keyboard", "escape"},
        {"<Keyboard>/leftBracket", "Keyboard", "leftBracket"},
        {"<Keyboard>/anyKey", "Keyboard", "anyKey"},
        {"<Mouse>/leftButton", "Mouse", "leftButton"},
        {"<Mouse>/rightButton", "Mouse", "rightButton"},
        {"<Mouse>/position", "Mouse", "position"},
        {"<Mouse>/delta/y", "Mouse", "delta/y"},
        {"<Gamepad>/leftStick", "Gamepad", "leftStick"},
        {"<Gamepad>/leftStick/x", "Gamepad", "leftStick/x"},
        {"<Gamepad>/rightStick/up", "Gamepad", "rightStick/up"},
        {"<Gamepad>/rightTrigger", "Gamepad", "rightTrigger"},
        {"<Gamepad>/buttonSouth", "Gamepad", "buttonSouth"},
        {"<Gamepad>/a", "Gamepad", "buttonSouth"},
        {"<Gamepad>/triangle", "Gamepad", "buttonNorth"},
        {"<Gamepad>/start", "Gamepad", "start"},
        {"<Gamepad>/dpad/left", "Gamepad", "dpad/left"},
        {"<Touchscreen>/primaryTouch/position", "Touchscreen", "touch0/position"},
        {"<Touchscreen>/press", "Touchscreen", "touch0/press"},
        {"<Touchscreen>/touch9/delta/x", "Touchscreen", "touch9/delta/x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const InputControlPath parsed = InputControlPath::Parse(c.path);
        EXPECT_EQ(parsed.layout, c.layout);
        EXPECT_EQ(parsed.control, c.control);
    }
}

TEST(InputControlPath, RejectsBadPathsNamingThem) {
    // Covers missing or empty layouts, missing separators, unknown layouts and unknown controls.
    // Going one level too deep is also an error: w has no child x, and a stick has no z.
    const char* cases[] = {
        "",
        "Keyboard/w",
        "<Keyboard>",
        "<Keyboard>/",
        "<Keyboard>w",
        "<>/w",
        "<Joystick>/trigger",
        "<Keyboard>/notAKey",
        "<Gamepad>/leftStick/z",
        "<Keyboard>/w/x",
        "<Mouse>/leftButon",
    };
    for (const char* path : cases) {
        SCOPED_TRACE(path);
        try {
            InputControlPath::Parse(path);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The whole path must appear in quotes, as it was passed in, not just the part that
            // failed.
            EXPECT_NE(std::string(e.what()).find("'" + std::string(path) + "'"), std::string::npos)
                << e.what();
        }
    }
}

// Looking up a control by its own path must lead back to the same object. Two controls sharing a
// path, or a path resolved to another control, would fail the address check.
TEST(InputDevices, EveryControlPathRoundTripsToItsOwnControl) {
    InputFixtureBase f;
    for (const auto& device : f.input.Devices()) {
        for (const auto& control : device->Controls()) {
            SCOPED_TRACE(control->Path());
            EXPECT_EQ(&f.input.GetControl(control->Path()), control.get());
        }
    }
}

// Writes one control, runs a frame and reads a related one. It works in both directions: a part
// updates its vector, and a vector updates its parts.
TEST(InputDevices, DerivedControlsFollowTheirSources) {
    struct Case {
        const char* written;
        Vector2 value;
        bool isVector;
        const char* read;
        Vector2 expected;
    };
    // For float controls just x counts, in the written value as well as in the expected one.
    // Direction parts read as one-sided amounts: a stick at (0.25, -0.75) gives down 0.75 and up
    // 0, never a negative number.
    const Case cases[] = {
        {"<Gamepad>/dpad/left", {1, 0}, false, "<Gamepad>/dpad", {-1, 0}},
        {"<Gamepad>/dpad/up", {1, 0}, false, "<Gamepad>/dpad/y", {1, 0}},
        {"<Gamepad>/dpad", {1, -1}, true, "<Gamepad>/dpad/down", {1, 0}},
        {"<Gamepad>/dpad", {1, -1}, true, "<Gamepad>/dpad/left", {0, 0}},
        {"<Gamepad>/dpad/x", {-1, 0}, false, "<Gamepad>/dpad/left", {1, 0}},
        {"<Gamepad>/leftStick", {0.25f, -0.75f}, true, "<Gamepad>/leftStick/down", {0.75f, 0}},
        {"<Gamepad>/leftStick", {0.25f, -0.75f}, true, "<Gamepad>/leftStick/up", {0, 0}},
        {"<Gamepad>/leftStick/x", {-0.5f, 0}, false, "<Gamepad>/leftStick", {-0.5f, 0}},
        {"<Keyboard>/rightShift", {1, 0}, false, "<Keyboard>/shift", {1, 0}},
        {"<Keyboard>/q", {1, 0}, false, "<Keyboard>/anyKey", {1, 0}},
        {"<Touchscreen>/touch0/position",
         {3, 4},
         true,
         "<Touchscreen>/primaryTouch/position",
         {3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.written) + " -> " + c.read);
        // A new fixture per case, so a dpad direction held by one case does not add to the next.
        InputFixtureBase f;
        if (c.isVector) {
            f.input.QueueValue(c.written, c.value);
        } else {
            f.input.QueueValue(c.written, c.value.x);
        }
        f.Frames();
        const InputControl& read = f.input.GetControl(c.read);
        // Floats are widened to a Vector2 with y at 0, so that one comparison serves both kinds of
        // control.
        const Vector2 value = read.Type() == InputControlType::Vector2
                                  ? read.ReadVector2()
                                  : Vector2(read.ReadFloat(), 0);
        EXPECT_EQ(value, c.expected);
    }
}

// Three reasons to refuse: the wrong value type, a control derived from others, and an unknown
// name. The left and right shift keys can be written, for instance, but the combined shift cannot.
TEST(InputDevices, QueueingRejectsWhatAControlCannotTake) {
    struct Case {
        const char* path;
        bool vector;
        const char* message;
    };
    const Case cases[] = {
        {"<Gamepad>/leftStick", false, "takes a Vector2 value"},
        {"<Keyboard>/space", true, "takes a float value"},
        {"<Keyboard>/shift", false, "cannot be written"},
        {"<Gamepad>/leftStick/left", false, "cannot be written"},
        {"<Keyboard>/spacebar", false, "no control 'spacebar'"},
    };
    InputFixtureBase f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            if (c.vector) {
                f.input.QueueValue(c.path, Vector2(1, 0));
            } else {
                f.input.QueueValue(c.path, 1.0f);
            }
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // A refused call must leave nothing behind in the queue, or the next frame would deliver it.
    EXPECT_EQ(f.input.QueuedCount(), 0u);
}

TEST(InputDevices, ValuesChangeOnlyWhenDeliveredAndDeltasFallBackToZero) {
    InputFixtureBase f;
    f.input.GetKeyboard().Press("w");
    // The pointer starts at (0, 0), so this first move also gives a delta of (10, 5).
    f.input.GetMouse().MoveTo({10, 5});
    // Checked before any frame runs: Press puts the value in the queue and leaves the control as
    // it was.
    EXPECT_FALSE(f.input.GetControl("<Keyboard>/w").IsPressed());
    f.Frames();
    EXPECT_TRUE(f.input.GetControl("<Keyboard>/w").IsPressed());
    EXPECT_EQ(f.input.GetControl("<Mouse>/delta").ReadVector2(), Vector2(10, 5));
    // The delta is taken from the previous position: from (10, 5) to (12, 5) gives (2, 0).
    f.input.GetMouse().MoveTo({12, 5});
    f.Frames();
    EXPECT_EQ(f.input.GetControl("<Mouse>/delta").ReadVector2(), Vector2(2, 0));
    // A frame without movement returns the delta to zero, while the position keeps its last value.
    f.Frames();
    EXPECT_EQ(f.input.GetControl("<Mouse>/delta").ReadVector2(), Vector2(0, 0));
    EXPECT_EQ(f.input.GetControl("<Mouse>/position").ReadVector2(), Vector2(12, 5));
}

// The Feed methods answer with a bool instead of throwing, so a window can pass on keys that have
// no control here.
TEST(InputDevices, WindowFeedUsesControlNamesAndIgnoresUnknownOnes) {
    InputFixtureBase f;
    EXPECT_TRUE(f.input.FeedKey("enter", true));
    EXPECT_TRUE(f.input.FeedGamepadButton("buttonSouth", true));
    EXPECT_TRUE(f.input.FeedGamepadAxis("leftStick/x", -0.5f));
    EXPECT_TRUE(f.input.FeedGamepadAxis("rightTrigger", 0.75f));
    EXPECT_TRUE(f.input.FeedTouch(1, true, {100, 200}, {}));
    EXPECT_FALSE(f.input.FeedKey("sysRq", true));
    EXPECT_FALSE(f.input.FeedKey("shift", true));  // derived: the adapter sends leftShift
    // An axis is a single float, so the stick as a whole is refused; feed leftStick/x and
    // leftStick/y.
    EXPECT_FALSE(f.input.FeedGamepadAxis("leftStick", 1.0f));
    // Touches are numbered 0 to 9, so 10 is the first index out of range.
    EXPECT_FALSE(f.input.FeedTouch(10, true, {}, {}));
    f.Frames();
    EXPECT_TRUE(f.input.GetControl("<Keyboard>/enter").IsPressed());
    EXPECT_TRUE(f.input.GetControl("<Gamepad>/a").IsPressed());
    // Expected through the default dead zone rather than as -0.5: (0.5 - 0.15) / 0.85 makes it
    // about -0.41.
    EXPECT_EQ(f.input.GetControl("<Gamepad>/leftStick").ReadVector2(),
              StickDeadZone{}.Apply({-0.5f, 0}));
    EXPECT_EQ(f.input.GetControl("<Gamepad>/rightTrigger").ReadFloat(), 0.75f)
        << "triggers have no dead zone";
    EXPECT_TRUE(f.input.GetControl("<Touchscreen>/touch1/press").IsPressed());
    EXPECT_EQ(f.input.GetControl("<Touchscreen>/touch1/position").ReadVector2(), Vector2(100, 200));
}

// The zone works on the length of the stick vector, not on its axes, and stretches what lies
// beyond it to the full range. It applies to fed axes; values written with QueueValue stay exact.
TEST(InputDevices, FedSticksGoThroughARadialDeadZoneAndQueuedValuesDoNot) {
    struct Case {
        const char* stick;
        Vector2 raw;       // what the hardware reports, x then y
        Vector2 expected;  // with the default zone, 0.15
    };
    // The formula is (length - 0.15) / 0.85 along the same direction. For 0.575 that is 0.425 /
    // 0.85 = 0.5. The last case has length 0.5, so its new length is 0.35 / 0.85, about 0.41, and
    // dividing by 0.5 turns (0.3, 0.4) into a unit direction; the result is about (0.247, 0.329).
    const Case cases[] = {
        {"leftStick", {0.1f, 0.05f}, {0, 0}},        // drift at rest
        {"leftStick", {0.1f, 0.1f}, {0, 0}},         // each axis under the zone, and the length too
        {"leftStick", {0.15f, 0.f}, {0, 0}},         // the edge of the zone is still rest
        {"leftStick", {0.575f, 0.f}, {0.5f, 0}},     // the travel beyond is stretched to 0..1
        {"leftStick", {-1.f, 0.f}, {-1.f, 0}},       // the rim reads full
        {"rightStick", {0.6f, 0.8f}, {0.6f, 0.8f}},  // a full diagonal keeps its direction
        {"rightStick", {0.3f, 0.4f}, {0.3f * 0.35f / 0.85f / 0.5f, 0.4f * 0.35f / 0.85f / 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stick << " (" << c.raw.x << ", " << c.raw.y << ")");
        InputFixtureBase f;
        const std::string stick = c.stick;
        // Both axes are fed before the frame, since the radial zone needs the pair. Cutting axes
        // one by one would turn the 0.6 of the full diagonal into about 0.53 and bend its
        // direction.
        f.input.FeedGamepadAxis(stick + "/x", c.raw.x);
        f.input.FeedGamepadAxis(stick + "/y", c.raw.y);
        f.Frames();
        const Vector2 read = f.input.GetControl("<Gamepad>/" + stick).ReadVector2();
        // Compared with a tolerance because the scaling rounds.
        EXPECT_NEAR(read.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(read.y, c.expected.y, 1e-5f);
    }

    InputFixtureBase f;
    // A radius of 0 switches the zone off, so even a small 0.05 comes through unchanged.
    f.input.SetStickDeadZone(0.f);
    f.input.FeedGamepadAxis("leftStick/x", 0.05f);
    f.Frames();
    EXPECT_EQ(f.input.GetControl("<Gamepad>/leftStick/x").ReadFloat(), 0.05f) << "no zone";
    // A radius that is too large is limited to kMaxRadius instead of being refused.
    f.input.SetStickDeadZone(5.f);
    EXPECT_EQ(f.input.GetStickDeadZone().radius, StickDeadZone::kMaxRadius);
    // Queued while the zone is at its largest, yet 0.05 is read back as written.
    f.input.QueueValue("<Gamepad>/leftStick", Vector2(0.05f, 0));
    f.Frames();
    EXPECT_EQ(f.input.GetControl("<Gamepad>/leftStick/x").ReadFloat(), 0.05f)
        << "scripts and the bot write exact values";
}

// Three values are queued and two are heard: the one written to the virtual gamepad is left out.
// The other two are reported in the order they were queued.
TEST(InputDevices, TheValueObserverHearsRealDevicesAsValuesAreAppliedButNotOnScreenOnes) {
    InputFixtureBase f;
    std::vector<std::string> heard;
    f.input.SetValueObserver([&](double clock, const InputControl& control, Vector2 value) {
        // Stores path, x and clock as one text. Both values expected here are floats, so y is not
        // recorded.
        heard.push_back(control.Path() + " " + std::to_string(value.x) + " @" +
                        std::to_string(clock));
    });
    f.input.FeedKey("enter", true);
    f.input.QueueValue(f.input.VirtualDevice("Gamepad").GetControl("buttonSouth"), 1.f);
    f.input.QueueValue("<Gamepad>/rightTrigger", 0.5f);
    EXPECT_TRUE(heard.empty()) << "queued, not yet delivered";
    f.Frames();
    // Fatal, because the lines below index into the list.
    ASSERT_EQ(heard.size(), 2u);
    // Cuts the text at the clock mark to compare path and value alone. std::to_string writes six
    // decimals, hence 1.000000.
    EXPECT_EQ(heard[0].substr(0, heard[0].find(" @")), "<Keyboard>/enter 1.000000");
    EXPECT_EQ(heard[1].substr(0, heard[1].find(" @")), "<Gamepad>/rightTrigger 0.500000");
    // The clock is compared as text through the same std::to_string, so both sides round 1/60 to
    // 0.016667.
    EXPECT_EQ(heard[0].substr(heard[0].find(" @")), " @" + std::to_string(1.0 / 60.0))
        << "stamped with the delivering frame's clock";
}

}  // namespace
}  // namespace aero::test
