/*
 * Checks how an input action asset is built from JSON and searched afterwards. The failure test
 * feeds broken descriptions to InputActionAsset::FromJson and looks for fragments of the exception
 * text, which must lead a reader to the bad entry by name or index. The other two tests load the
 * shared kControllerJson, compare the addresses of the actions found and check the order in which
 * bindings are stored. No frames run and no input is delivered here.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "input_test_support.h"

namespace aero::test {
namespace {

// Pastes both arguments unescaped into the two arrays of a map named M. Pass comma-separated JSON
// objects without the outer brackets; an empty string leaves that array empty.
std::string MapWith(const std::string& actions, const std::string& bindings) {
    return R"({"maps": [{"name": "M", "actions": [)" + actions + R"(], "bindings": [)" + bindings +
           "]}]}";
}

const std::string kFire = R"({"name": "Fire", "type": "Button"})";
// Expects a Vector2, so binding it to <Keyboard>/space, which gives a float, is a type mismatch.
const std::string kSteer =
    R"({"name": "Steer", "type": "PassThrough", "expectedControlType": "Vector2"})";

// Messages are matched by fragments, so their wording may change as long as the location and the
// offending name stay in. Indices count from zero: of two actions named Fire, the second is
// reported, as actions[1].
TEST(InputActionAsset, MalformedDescriptionsNameTheOffendingEntry) {
    struct Case {
        std::string json;
        std::vector<std::string> mentions;
    };
    // Columns count from 1: the text {"maps": [ has 10 characters, so its missing end is reported
    // at column 11. The NUL is appended to a std::string because a plain literal would be cut off
    // there, leaving 12 characters of valid JSON.
    const std::vector<Case> cases = {
        {"{\"maps\": [", {"line 1, column 11: not valid JSON"}},
        {R"({"maps": [], "name": 1e400})", {"line 1, column 22: the number 1e400 is out of range"}},
        {std::string(R"({"maps": []})") + '\0' + "garbage",
         {"line 1, column 13: holds a NUL byte"}},
        {R"({"maps": )" + std::string(1000, '[') + std::string(1000, ']') + "}",
         {"nested deeper than 64 levels"}},
        {"[]", {"\"maps\""}},
        {"{\"name\": \"x\"}", {"missing \"maps\""}},
        {R"({"maps": [{"actions": []}]})", {"maps[0]", "\"name\""}},
        {R"({"maps": [{"name": "M"}, {"name": "m"}]})", {"maps[1]", "second map named 'm'"}},
        {MapWith(R"({"name": "Fire", "type": "Buton"})", ""), {"map 'M' action 'Fire'", "'Buton'"}},
        {MapWith(kFire + "," + kFire, ""), {"map 'M' actions[1]", "second action named 'Fire'"}},
        {MapWith(R"({"name": "Fire", "interactions": "Hold"})", ""),
         {"action 'Fire'", "interaction 'Hold'"}},
        {MapWith(R"({"name": "Fire", "expectedControlType": "Quaternion"})", ""),
         {"action 'Fire'", "'Quaternion'"}},
        {MapWith(kFire, R"({"path": "<Keyboard>/w", "action": "Fire"},
                          {"path": "<Mouse>/leftButon", "action": "Fire"})"),
         {"map 'M' bindings[1]", "'<Mouse>/leftButon'", "no control 'leftButon'"}},
        {MapWith(kFire, R"({"path": "<Keyboard>/w", "action": "Thrust"})"),
         {"map 'M' bindings[0]", "no action 'Thrust'"}},
        {MapWith(kFire, R"({"path": "<Keyboard>/w"})"), {"bindings[0]", "missing \"action\""}},
        {MapWith(kFire, R"({"action": "Fire"})"), {"bindings[0]", "missing \"path\""}},
        {MapWith(kFire, R"({"path": "<Keyboard>/w", "action": "Fire", "interactions": "Tap"})"),
         {"bindings[0]", "'<Keyboard>/w'", "interaction 'Tap'"}},
        {MapWith(kFire, R"({"path": "<Keyboard>/w", "action": "Fire", "processors": "invert"})"),
         {"bindings[0]", "processors"}},
        {MapWith(kSteer, R"({"path": "<Keyboard>/space", "action": "Steer"})"),
         {"bindings[0]", "'<Keyboard>/space'", "gives a float value", "expects Vector2"}},
        {MapWith(kSteer, R"({"path": "3DVector", "action": "Steer", "isComposite": true})"),
         {"bindings[0]", "composite '3DVector'"}},
        {MapWith(kSteer, R"({"path": "2DVector", "action": "Steer", "isComposite": true},
                           {"name": "forward", "path": "<Keyboard>/w", "action": "Steer",
                            "isPartOfComposite": true})"),
         {"bindings[1]", "'forward' is not a part of 2DVector", "up, down, left, right"}},
        {MapWith(kSteer + "," + kFire,
                 R"({"path": "2DVector", "action": "Steer", "isComposite": true},
                    {"path": "<Keyboard>/f", "action": "Fire"},
                    {"name": "left", "path": "<Keyboard>/a", "action": "Steer",
                     "isPartOfComposite": true})"),
         {"bindings[2]", "must directly follow a composite"}},
        {MapWith(R"({"name": "Fire", "bindings": [{"path": "<Gamepad>/nope"}]})", ""),
         {"map 'M' action 'Fire' bindings[0]", "'<Gamepad>/nope'"}},
        {MapWith(kFire, R"({"path": "<Keyboard>/w", "action": "Fire", "isComposite": "yes"})"),
         {"bindings[0]", "\"isComposite\" must be true or false"}},
        {R"({"maps": [], "controlSchemes": [{"name": "Pad", "devices": [{"devicePath": "<Wheel>"}]}]})",
         {"control scheme 'Pad' devices[0]", "'<Wheel>'"}},
    };
    for (const Case& c : cases) {
        // The nesting case holds 2000 brackets, so the trace is cut to keep failure output
        // readable.
        SCOPED_TRACE(c.json.substr(0, 200));
        try {
            // An exception of another type is not caught below and would end the test before the
            // remaining cases run.
            InputActionAsset::FromJson(c.json);
            // Records the failure without leaving the loop, so later cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            for (const std::string& mention : c.mentions) {
                EXPECT_NE(std::string(e.what()).find(mention), std::string::npos)
                    << "missing \"" << mention << "\" in: " << e.what();
            }
        }
    }
}

TEST(InputActionAsset, FindsMapsAndActionsByNameOrIdAndNamesWhatIsMissing) {
    const auto asset = InputActionAsset::FromJson(kControllerJson);
    InputAction& horizontal = asset->FindAction("Controller/Horizontal");
    // Addresses are compared, so each lookup must return the same object and not an equal copy.
    // The lower-case name shows that case is ignored, and h-1 is found as an id.
    EXPECT_EQ(&asset->FindAction("horizontal"), &horizontal);
    EXPECT_EQ(&asset->FindAction("h-1"), &horizontal);
    EXPECT_EQ(&asset->FindActionMap("Controller").FindAction("Horizontal"), &horizontal);
    EXPECT_TRUE(asset->Contains(horizontal));
    // The Try form reports a miss with null, where FindAction throws for the same name below.
    EXPECT_EQ(asset->TryFindAction("Controller/Steer"), nullptr);

    struct Case {
        const char* name;
        bool map;
    };
    // Covers a missing action in an existing map, a missing map, a bare action name and a map
    // lookup. The flag picks which of the two Find methods is called.
    for (const Case& c : {Case{"Controller/Steer", false}, Case{"Menu/Fire", false},
                          Case{"Steer", false}, Case{"Menu", true}}) {
        SCOPED_TRACE(c.name);
        try {
            if (c.map) {
                asset->FindActionMap(c.name);
            } else {
                asset->FindAction(c.name);
            }
            ADD_FAILURE() << "found";
        } catch (const std::invalid_argument& e) {
            // The name must be quoted exactly as it was asked for, including the map part before
            // the slash.
            EXPECT_NE(std::string(e.what()).find(std::string("'") + c.name + "'"),
                      std::string::npos)
                << e.what();
        }
    }
}

TEST(InputActionAsset, KeepsBindingsInOrderWithCompositePartsAfterTheirComposite) {
    const auto asset = InputActionAsset::FromJson(kControllerJson);
    // Index 0 is a plain stick binding, 1 the composite itself, and 2 and 3 its parts. Parts are
    // tied to their composite by position, so a reordering would break that link.
    const auto& bindings = asset->FindAction("Horizontal").Bindings();
    ASSERT_EQ(bindings.size(), 4u);
    EXPECT_EQ(bindings[0].path, "<Gamepad>/leftStick");
    EXPECT_TRUE(bindings[1].isComposite);
    EXPECT_EQ(bindings[2].name, "left");
    EXPECT_EQ(bindings[3].name, "right");
    EXPECT_EQ(bindings[3].action, "Horizontal");

    // Starts as null so that the address check below fails if FindBinding does not set it. The
    // mask gives just a path, in lower case, and still has to match.
    InputAction* found = nullptr;
    InputBinding mask;
    mask.path = "<mouse>/rightbutton";
    EXPECT_EQ(asset->FindBinding(mask, found), 1);
    EXPECT_EQ(found, &asset->FindAction("MissileFire"));
}

}  // namespace
}  // namespace aero::test
