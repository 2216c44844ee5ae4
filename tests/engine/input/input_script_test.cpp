/*
 * Checks how recorded input is read from text and played back. Parse takes one JSON object per
 * line and sorts the lines into entries, frames and answers; a line that breaks a rule makes it
 * throw std::invalid_argument with the line number in the message. The player tests hand a parsed
 * script to an InputScriptPlayer component and step the engine at 60 frames a second, so script
 * times in seconds become frame numbers. They then read the outcome from action callbacks or from
 * the state of a control.
 */
#include "engine/input/input_script.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_script_player.h"
#include "input_test_support.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

TEST(InputScript, ParsesOneEntryPerLineSkippingBlankLines) {
    const InputScript script = InputScript::Parse(
        "{\"t\":1.0,\"control\":\"<Keyboard>/enter\",\"value\":1}\n"
        "\n"
        "  \r\n"
        "{\"t\":2.5,\"control\":\"<Gamepad>/leftStick\",\"value\":[0.5,0]}\r\n");
    // Fatal on purpose: the checks below index entries 0 and 1, which must exist before they are
    // read.
    ASSERT_EQ(script.entries.size(), 2u);
    EXPECT_EQ(script.entries[0].control.ToString(), "<Keyboard>/enter");
    EXPECT_FALSE(script.entries[0].isVector);
    // A single number is kept in value.x, and isVector tells it apart from an [x, y] pair whose y
    // is 0.
    EXPECT_EQ(script.entries[0].value.x, 1.0f);
    EXPECT_EQ(script.entries[1].line, 4);
    EXPECT_DOUBLE_EQ(script.entries[1].t, 2.5);
    EXPECT_TRUE(script.entries[1].isVector);
    EXPECT_EQ(script.entries[1].value, Vector2(0.5f, 0));
}

TEST(InputScript, ErrorsNameTheLineAndTheProblem) {
    const std::string good = "{\"t\":0,\"control\":\"<Keyboard>/w\",\"value\":1}\n\n";
    struct Case {
        std::string line;
        // A fragment of the message, enough to show that the line was refused for the intended
        // reason and not for some other one.
        std::string mentions;
    };
    // Columns count from 1 within the line: in {"t":1e400 the number is the sixth character, and
    // the NUL follows a complete object of 42 characters, hence column 43. That case joins the NUL
    // on as a char, because a plain literal converted to std::string would end there. The bracket
    // case puts 100 lists inside the object, past the 64 levels allowed.
    const std::vector<Case> cases = {
        {"{\"t\":1,\"control\":\"<Keyboard>/w\",", "not valid JSON"},
        {"[1, 2]", "one JSON object"},
        {"{\"control\":\"<Keyboard>/w\",\"value\":1}", "\"t\""},
        {"{\"t\":-1,\"control\":\"<Keyboard>/w\",\"value\":1}", "\"t\""},
        {"{\"t\":\"soon\",\"control\":\"<Keyboard>/w\",\"value\":1}", "\"t\""},
        {"{\"t\":1,\"control\":\"<Keyboard>/wasd\",\"value\":1}", "'<Keyboard>/wasd'"},
        {"{\"t\":1,\"control\":\"<Keyboard>/shift\",\"value\":1}", "cannot be written"},
        {"{\"t\":1,\"control\":\"<Keyboard>/w\"}", "missing \"value\""},
        {"{\"t\":1,\"control\":\"<Keyboard>/w\",\"value\":[1,0]}", "a single number"},
        {"{\"t\":1,\"control\":\"<Gamepad>/leftStick\",\"value\":1}", "[x, y]"},
        {"{\"t\":1,\"control\":\"<Gamepad>/leftStick\",\"value\":[1,0,0]}", "number or [x, y]"},
        {"{\"t\":1,\"control\":\"<Keyboard>/w\",\"value\":1,\"vaule\":2}", "unknown key 'vaule'"},
        {"{\"t\":1e400,\"control\":\"<Keyboard>/w\",\"value\":1}",
         "line 3: column 6: the number 1e400 is out of range"},
        {std::string("{\"t\":1,\"control\":\"<Keyboard>/w\",\"value\":1}") + '\0' + "{\"t\":2",
         "line 3: column 43: holds a NUL byte"},
        {"{\"t\":1,\"control\":\"<Keyboard>/w\",\"value\":" + std::string(100, '[') + "1" +
             std::string(100, ']') + "}",
         "nested deeper than 64 levels"},
        // Each component as the float the control keeps, within the control's range.
        {"{\"t\":1,\"control\":\"<Gamepad>/leftStick\",\"value\":[1e300,0]}",
         "\"value\" [1e+300,0] is out of range for control '<Gamepad>/leftStick' (each component "
         "from -1.0 to 1.0)"},
        {"{\"t\":1,\"control\":\"<Gamepad>/leftStick\",\"value\":[0,-1.01]}", "out of range"},
        {"{\"t\":1,\"control\":\"<Keyboard>/w\",\"value\":-0.5}", "out of range"},
        {"{\"t\":1,\"control\":\"<Gamepad>/leftStick/x\",\"value\":2}", "out of range"},
        {"{\"t\":1,\"control\":\"<Mouse>/position\",\"value\":[100001,0]}", "out of range"},
        // The lines a recording adds.
        {"{\"frame\":-0.5}", "\"frame\" must be a number"},
        {"{\"frame\":1,\"t\":1}", "\"frame\" and \"answers\" and nothing else"},
        {"{\"frame\":1,\"answers\":[1,-2]}", "\"answers\" must be a list of exchange numbers"},
        {"{\"frame\":1,\"answers\":3}", "\"answers\" must be a list of exchange numbers"},
        {"{\"t\":1,\"pointer\":\"press\",\"position\":[1,2]}", "\"move\", \"down\" or \"up\""},
        {"{\"t\":1,\"pointer\":\"down\"}", "\"position\" must be [x, y]"},
        {"{\"t\":1,\"pointer\":\"down\",\"position\":[0,200000]}", "out of range"},
        {"{\"t\":1,\"pointer\":\"down\",\"position\":[0,0],\"id\":1.5}", "\"id\" 1.5"},
        {"{\"t\":1,\"pointer\":\"up\",\"position\":[0,0],\"value\":1}", "unknown key 'value'"},
        {"{\"t\":1,\"screen\":[0,720]}", "out of range"},
        {"{\"t\":1,\"screen\":[1280]}", "\"screen\" must be [x, y]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 120));
        try {
            InputScript::Parse(good + c.line + "\n" + good);
            // Reached when Parse returns without throwing. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find("line 3:"), std::string::npos) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        }
    }
}

// The limits are inclusive. A stick takes -1 and 1 where -1.01 is refused, a key takes 0 where
// -0.5 is refused, and the mouse position takes -100000 where 100001 is refused.
TEST(InputScript, ValuesAtTheEndsOfTheirRangesAreAccepted) {
    const InputScript script = InputScript::Parse(
        "{\"t\":0,\"control\":\"<Gamepad>/leftStick\",\"value\":[-1,1]}\n"
        "{\"t\":0,\"control\":\"<Gamepad>/dpad/x\",\"value\":-1}\n"
        "{\"t\":0,\"control\":\"<Keyboard>/w\",\"value\":0}\n"
        "{\"t\":0,\"control\":\"<Mouse>/position\",\"value\":[1920,-100000]}\n");
    ASSERT_EQ(script.entries.size(), 4u);
    EXPECT_EQ(script.entries[0].value, Vector2(-1, 1));
    EXPECT_EQ(script.entries[3].value, Vector2(1920, -100000));
}

// Six lines give two frames and four entries: a "frame" line goes to frames, with its answers
// filed under its time, and the other kinds go to entries in the order they were written.
TEST(InputScript, ARecordingsFramePointerAndScreenLinesReadBackExactly) {
    const InputScript script = InputScript::Parse(
        "{\"frame\":0.636}\n"
        "{\"t\":0.636,\"screen\":[720,1280]}\n"
        "{\"frame\":0.7190000000000001,\"answers\":[4,2]}\n"
        "{\"t\":0.7190000000000001,\"pointer\":\"down\",\"position\":[640.5,-3],\"id\":-1}\n"
        "{\"t\":0.7190000000000001,\"pointer\":\"up\",\"position\":[640.5,-3]}\n"
        "{\"t\":0.7190000000000001,\"control\":\"<Gamepad>/leftStick\","
        "\"value\":[-0.9601235389709473,0]}\n");
    EXPECT_THAT(script.frames, ElementsAre(0.636, 0.7190000000000001));
    // Just the second frame line carries "answers"; the first leaves nothing in the map, not an
    // empty list.
    ASSERT_EQ(script.answers.size(), 1u);
    // The key is the parsed double itself, so the lookup works only if the decimal text reads back
    // to the same bits as the literal. The numbers keep their written order, 4 before 2.
    EXPECT_THAT(script.answers.at(0.7190000000000001), ElementsAre(4u, 2u));
    ASSERT_EQ(script.entries.size(), 4u);
    EXPECT_EQ(script.entries[0].kind, InputScript::Kind::Screen);
    EXPECT_EQ(script.entries[0].value, Vector2(720, 1280));
    EXPECT_EQ(script.entries[1].kind, InputScript::Kind::Pointer);
    EXPECT_EQ(script.entries[1].pointer, InputScript::PointerAction::Down);
    // Ids may be negative but must be whole: -1 is taken here, while 1.5 is among the refused
    // cases above.
    EXPECT_EQ(script.entries[1].pointerId, -1);
    EXPECT_EQ(script.entries[1].value, Vector2(640.5f, -3));
    EXPECT_EQ(script.entries[2].pointer, InputScript::PointerAction::Up);
    EXPECT_EQ(script.entries[2].pointerId, 0) << "the mouse unless told";
    EXPECT_EQ(script.entries[3].kind, InputScript::Kind::Control);
    EXPECT_EQ(script.entries[3].value.x, -0.9601235389709473f) << "the float the stick held";

    // Frames keep time order with every other line, and never repeat.
    for (const char* text :
         {"{\"t\":2,\"screen\":[1,1]}\n{\"frame\":1}\n", "{\"frame\":1}\n{\"frame\":1}\n"}) {
        SCOPED_TRACE(text);
        // Entries may share the time of the frame before them, as the lines at 0.7190000000000001
        // do above. A second frame at the same time throws, as does a frame at 1 after a screen
        // line at 2.
        EXPECT_THROW(InputScript::Parse(text), std::invalid_argument);
    }
}

TEST(InputScript, TimesOutOfOrderAreRefusedNamingBothLines) {
    try {
        InputScript::Parse(
            "{\"t\":0.5,\"control\":\"<Keyboard>/w\",\"value\":1}\n"
            "{\"t\":0.5,\"control\":\"<Keyboard>/w\",\"value\":0}\n"
            "\n"
            "{\"t\":0.25,\"control\":\"<Keyboard>/w\",\"value\":1}\n");
        ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("line 4: \"t\" 0.25 comes before line 2's 0.5"));
    }
    // A script made in code is held to the same order.
    InputScript script = InputScript::Parse(
        "{\"t\":0.1,\"control\":\"<Keyboard>/w\",\"value\":1}\n"
        "{\"t\":0.2,\"control\":\"<Keyboard>/w\",\"value\":0}\n");
    // The entries can be changed after parsing. The swap puts 0.2 before 0.1, an order Parse never
    // saw, so Play has to check it again.
    std::swap(script.entries[0], script.entries[1]);
    InputScriptPlayer player;
    EXPECT_THROW(player.Play(script), std::invalid_argument);
}

TEST(InputScriptPlayer, QueuesEachEntryInTheFirstFrameAtOrPastItsTime) {
    InputFixtureBase f;
    const auto plane = InputActionAsset::FromJson(kControllerJson);
    std::vector<std::string> log;
    auto record = [&](InputAction& action) {
        for (InputActionEvent* event : {&action.started, &action.performed, &action.canceled}) {
            // The callback outlives this loop, so it uses just log and f, which live as long as
            // the test. Frames raises f.frame before it advances the engine, so the number logged
            // is that of the frame being run.
            event->Add([&](const InputActionCallbackContext& c) {
                log.push_back(Describe(c) + " @" + std::to_string(f.frame));
            });
        }
    };
    record(plane->FindAction("Fire"));
    record(plane->FindAction("StartGame"));
    plane->Enable();

    // t = 0.1 falls exactly on frame 6, t = 0.11 is first reached on frame 7.
    const InputScript script = InputScript::Parse(
        "{\"t\":0.1,\"control\":\"<Mouse>/leftButton\",\"value\":1}\n"
        "{\"t\":0.11,\"control\":\"<Keyboard>/enter\",\"value\":1}\n"
        "{\"t\":0.11,\"control\":\"<Keyboard>/enter\",\"value\":0}\n"
        "{\"t\":0.25,\"control\":\"<Mouse>/leftButton\",\"value\":0}\n");
    // Added before the first frame and without a start clock, so script time and engine time run
    // together.
    auto* player = f.engine.CreateObject("player")->AddComponent<InputScriptPlayer>(script);
    // Five frames bring the clock to 5/60, about 0.083 s, short of the first entry at 0.1.
    f.Frames(5);
    EXPECT_TRUE(log.empty());
    f.Frames(10);
    // Enter goes down and up at the same script time, and both changes still reach the action in
    // frame 7, in script order, instead of collapsing into the final 0. The last release is due at
    // 0.25 * 60 = 15, the final frame of the 5 + 10 run.
    EXPECT_THAT(log, ElementsAre("Fire.Started 1 @6", "Fire.Performed 1 @6",
                                 "StartGame.Started 1 @7", "StartGame.Performed 1 @7",
                                 "StartGame.Canceled 0 @7", "Fire.Canceled 0 @15"));
    EXPECT_TRUE(player->Finished());
}

TEST(InputScriptPlayer, CountsFromItsStartClockAndWaitsWhileDisabled) {
    InputFixtureBase f;
    f.Frames(60);  // clock 1.0
    GameObject* object = f.engine.CreateObject("player");
    // The second argument is the clock the script counts from: the entry is due at 1.0 + 0.5 = 1.5
    // s, which is frame 90.
    auto* player = object->AddComponent<InputScriptPlayer>(
        InputScript::Parse("{\"t\":0.5,\"control\":\"<Keyboard>/space\",\"value\":1}"), 1.0);
    // Frame 89 stands at about 1.483 s, one frame before the entry is due.
    f.Frames(29);
    EXPECT_EQ(player->Remaining(), 1u);
    // Frames 90 to 94 pass the due time while the object is inactive, and the key must stay up
    // through them.
    object->SetActive(false);
    f.Frames(5);
    EXPECT_FALSE(f.input.GetControl("<Keyboard>/space").IsPressed());
    object->SetActive(true);
    // The first frame with the object active again delivers the waiting entry; it was held back,
    // not dropped.
    f.Frames();
    EXPECT_TRUE(player->Finished());
    EXPECT_TRUE(f.input.GetControl("<Keyboard>/space").IsPressed());
}

}  // namespace
}  // namespace aero::test
