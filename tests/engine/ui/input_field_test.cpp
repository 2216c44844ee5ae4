/*
 * An input field is driven in two ways here. Clicks, text and keys sent through the event system
 * are queued and take effect in the next frame, in the order they were queued, while ProcessKey,
 * ProcessTextInput and the activate calls act on the field at once. The fixture's listeners
 * collect each reported text in one list and the text at the end of each edit in another, so the
 * tests can check how often the field reports as well as what it holds. Limits and caret positions
 * count code points, not bytes, which is why many strings contain multi-byte characters.
 */
#include "engine/ui/input_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/clipboard.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "ui_test_scene.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Key = InputField::Key;

/// A 300 × 40 field at (100, 100) with a label and a placeholder.
class InputFieldTest : public UiTest {
  protected:
    InputFieldTest() {
        GameObject* object = Panel("Field", 100, 100, 300, 40);
        field = object->AddComponent<InputField>();
        label = CreateUIObject("Label", &object->transform())->AddComponent<Text>();
        hint = CreateUIObject("Placeholder", &object->transform())->AddComponent<Text>();
        field->textComponent = label;
        field->placeholder = hint;
        // Called after both text components are assigned, so that the label and the placeholder
        // match the empty field before a test looks at them.
        field->UpdateLabel();
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }
    // The scene is torn down after this fixture's members are gone, and disabling a focused field
    // ends its edit: end it while the listeners' vectors still exist.
    ~InputFieldTest() override { field->DeactivateInputField(); }

    // The field covers x from 100 to 400 and y from 100 to 140, so this point is on it and the
    // next one is far away.
    static constexpr Vector2 kInside{200, 120};
    static constexpr Vector2 kOutside{1500, 900};

    InputField* field = nullptr;
    Text* label = nullptr;
    Text* hint = nullptr;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
};

TEST_F(InputFieldTest, ClickFocusesThenTypingHonoursTheLimitAndBackspaceAndEnterEndTheEdit) {
    field->characterLimit = 5;
    EXPECT_TRUE(hint->Enabled());
    Events().TextInput("ignored");
    Frame();
    EXPECT_EQ(field->Text(), "") << "nothing is selected yet";

    // The click and the text are delivered in the same frame. The click comes first and gives the
    // focus that the text needs.
    Events().ClickAt(kInside);
    Events().TextInput("h\xC3\xA9llo world");
    Frame();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(Events().CurrentSelectedGameObject(), &field->gameObject());
    EXPECT_EQ(field->Text(), "h\xC3\xA9llo") << "five characters, six bytes";
    EXPECT_EQ(label->text, field->Text());
    EXPECT_FALSE(hint->Enabled());

    // Each press removes one whole character. The third removes an l and the fourth the two-byte
    // é, leaving "h".
    for (int i = 0; i < 4; ++i) {
        Events().KeyPress(Key::Backspace);
    }
    Events().KeyPress(Key::Enter);
    Events().TextInput("z");
    Frame();
    // Text delivered in one piece is reported once, after the limit has cut it, and each Backspace
    // reports once more.
    EXPECT_THAT(changes,
                ElementsAre("h\xC3\xA9llo", "h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h"));
    EXPECT_THAT(ends, ElementsAre("h"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "h") << "typing after Enter is ignored";
}

// The typed input, the text the field keeps, and what the label displays are separate, because a
// password keeps its text but shows something else.
struct ContentCase {
    InputField::ContentType type;
    const char* typed;
    const char* text;
    const char* shown;
};

TEST_F(InputFieldTest, ContentTypeFiltersWhatIsTypedAndHowItIsShown) {
    using T = InputField::ContentType;
    // Standard drops the tab and the delete character. Alphanumeric refuses the underscore, the
    // space and the accented letter. Email drops a repeated dot, a second @ and the space. A
    // password is kept as typed and shown as one asterisk per code point, so its ten bytes give
    // nine.
    const ContentCase cases[] = {
        {T::Standard, "a b!\t\x7F", "a b!", "a b!"},
        {T::Alphanumeric, "ab c1_2\xC3\xA9", "abc12", "abc12"},
        {T::Email, "a..b@@c.d x", "a.b@c.dx", "a.b@c.dx"},
        {T::Password, "pa55 w\xC3\xB6rd", "pa55 w\xC3\xB6rd", "*********"},
    };
    for (const ContentCase& c : cases) {
        SCOPED_TRACE(c.typed);
        field->contentType = c.type;
        field->SetTextWithoutNotify("");
        field->ActivateInputField();
        field->ProcessTextInput(c.typed);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(field->DisplayText(), c.shown);
        EXPECT_EQ(label->text, c.shown);
        field->DeactivateInputField();
    }
    field->contentType = T::Standard;
    field->characterLimit = 3;
    field->SetText("abcdef");
    EXPECT_EQ(field->Text(), "abc") << "set text obeys the limit too";
}

TEST_F(InputFieldTest, PressElsewhereEscapeAndDisablingEndTheEdit) {
    field->SetTextWithoutNotify("old");
    Events().ClickAt(kInside);
    Events().TextInput("er");
    Events().ClickAt(kOutside);
    Frame();
    // The click outside ends the edit and clears the selection, and it reports the final text
    // once.
    EXPECT_THAT(ends, ElementsAre("older"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);

    Events().ClickAt(kInside);
    Events().TextInput("X");
    // Escape puts back the text the field had at focus. That is reported as a change of its own,
    // and the edit still ends with a report.
    Events().KeyPress(Key::Escape);
    Frame();
    EXPECT_EQ(field->Text(), "older") << "escape goes back to the text at focus";
    EXPECT_THAT(ends, ElementsAre("older", "older"));
    EXPECT_THAT(changes, ElementsAre("older", "olderX", "older"));

    field->ActivateInputField();
    // Deactivating the object ends the edit within this call, so no frame is needed before the
    // checks.
    field->gameObject().SetActive(false);
    EXPECT_THAT(ends, ElementsAre("older", "older", "older"));
    EXPECT_FALSE(field->IsFocused());
    // A field without focus ignores keys even when they are handed to it directly.
    field->ProcessKey(Key::Backspace);
    EXPECT_EQ(field->Text(), "older");
}

// The caret is a count of code points from the start of the text, and the expected value is the
// one after both the keys and the typed text.
struct CaretCase {
    const char* start;  // the text when focus comes; the caret is at its end
    std::vector<Key> keys;
    const char* typed;  // typed after the keys
    const char* text;
    std::size_t caret;
};

TEST_F(InputFieldTest, KeysMoveTheCaretAndEditAtItByWholeCodePoints) {
    // The literal is split because b is a hex digit: written together, it would be read as part of
    // the escape before it.
    const char* kAeb =
        "a\xC3\xA9"
        "b";  // a, e-acute (two bytes), b
    // In the first row the caret goes from 3 to 2 and the inserted sign moves it back to 3, in
    // front of the b. Other rows press Backspace or Left at the start, and Delete or Right at the
    // end, where the text and the caret must stay as they are.
    const CaretCase cases[] = {
        {kAeb,
         {Key::Left},
         "\xE2\x82\xAC",
         "a\xC3\xA9\xE2\x82\xAC"
         "b",
         3},
        {kAeb, {Key::Left, Key::Backspace}, "", "ab", 1},
        {kAeb, {Key::Home, Key::Right, Key::Delete}, "", "ab", 1},
        {kAeb,
         {Key::Home},
         "\xF0\x9F\x98\x80",
         "\xF0\x9F\x98\x80"
         "a\xC3\xA9"
         "b",
         1},
        {kAeb, {Key::Home, Key::Backspace, Key::Left}, "", kAeb, 0},
        {kAeb, {Key::Delete, Key::Right}, "", kAeb, 3},
        {kAeb, {Key::Home, Key::End, Key::Backspace}, "", "a\xC3\xA9", 2},
        {kAeb, {Key::Home, Key::Delete, Key::Delete, Key::Delete, Key::Delete}, "", "", 0},
        {"", {Key::Left, Key::Backspace, Key::Delete, Key::Right}, "x", "x", 1},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.text));
        field->SetTextWithoutNotify(c.start);
        field->ActivateInputField();
        // Focus puts the caret at the end of the text: three for the four bytes of the usual start
        // text.
        EXPECT_EQ(field->CaretPosition(), detail::CountCodePoints(c.start));
        for (Key key : c.keys) {
            field->ProcessKey(key);
        }
        field->ProcessTextInput(c.typed);
        EXPECT_EQ(field->Text(), c.text);
        EXPECT_EQ(label->text, c.text);
        EXPECT_EQ(field->CaretPosition(), c.caret);
        field->DeactivateInputField();
    }
}

struct PasteCase {
    InputField::ContentType type;
    int limit;
    const char* clipboard;
    const char* text;  // after pasting between "ab" and "c"
};

TEST_F(InputFieldTest, PasteInsertsTheClipboardAtTheCaretWithinTheLimitAndContentType) {
    using T = InputField::ContentType;
    // The start text takes up three places, so a limit of 5 leaves room for two of the three
    // pasted letters, a limit of 4 for one digit, and a limit of 3 for nothing. Line breaks and
    // tabs are dropped, and the email row loses the repeated dot and the second @.
    const PasteCase cases[] = {
        {T::Standard, 0, "x\ny\tz", "abxyzc"},
        {T::Standard, 5, "\xC3\xA9\xC3\xA9\xC3\xA9",
         "ab\xC3\xA9\xC3\xA9"
         "c"},
        {T::Alphanumeric, 0, "1 2-3_\xC3\xA9", "ab123c"},
        {T::Alphanumeric, 4, "123", "ab1c"},
        {T::Email, 0, "@x..y@", "ab@x.yc"},
        {T::Standard, 3, "zzz", "abc"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.clipboard);
        field->contentType = c.type;
        // Lifts the limit left by the previous row while the start text is set. The row's own
        // limit follows and so applies to the paste.
        field->characterLimit = 0;
        field->SetTextWithoutNotify("abc");
        field->characterLimit = c.limit;
        Clipboard::Current().SetText(c.clipboard);
        field->ActivateInputField();
        field->ProcessKey(Key::Left);
        field->ProcessKey(Key::Paste);
        EXPECT_EQ(field->Text(), c.text);
        // One code point, the c, stays behind the caret, so the caret is the length of the result
        // minus one: 5 for "abxyzc".
        EXPECT_EQ(field->CaretPosition(), detail::CountCodePoints(c.text) - 1)
            << "the caret follows what was pasted";
        field->DeactivateInputField();
    }
    Clipboard::Current().SetText("");
}

// Two steps left put the caret between the a and the dot, and one step right puts it just behind
// the dot. Both places refuse another dot. At the end the neighbour is b, so the dot is accepted.
TEST_F(InputFieldTest, EmailDotsAreRefusedNextToADotOnEitherSide) {
    field->contentType = InputField::ContentType::Email;
    field->SetTextWithoutNotify("a.b");
    field->ActivateInputField();
    field->ProcessKey(Key::Left);
    field->ProcessKey(Key::Left);
    field->ProcessTextInput(".");
    EXPECT_EQ(field->Text(), "a.b") << "before the dot";
    field->ProcessKey(Key::Right);
    field->ProcessTextInput(".");
    EXPECT_EQ(field->Text(), "a.b") << "after the dot";
    field->ProcessKey(Key::End);
    field->ProcessTextInput(".");
    EXPECT_EQ(field->Text(), "a.b.");
}

TEST_F(InputFieldTest, TheCaretBlinksWhileFocusedAndStandsWhereItsCodePointBegins) {
    EXPECT_FALSE(field->CaretVisible()) << "not focused";
    field->SetTextWithoutNotify("h\xC3\xA9llo");
    label->fontSize = 20;
    label->alignment = Text::Alignment::MiddleLeft;
    Events().ClickAt(kInside);
    Frame();
    ASSERT_TRUE(field->IsFocused());
    const double litAt = engine.Clock();
    EXPECT_TRUE(field->CaretVisible());
    // The caret stays lit for one blink interval, and the extra hundredth of a second moves the
    // clock safely into the dark part.
    engine.AdvanceTo(litAt + InputField::kCaretBlinkSeconds + 0.01);
    EXPECT_FALSE(field->CaretVisible()) << "dark in the second half of the blink";
    field->ProcessKey(Key::Home);
    EXPECT_TRUE(field->CaretVisible()) << "a move lights it afresh";

    const Rect area = RectTransform::Of(label->gameObject())->Rect();
    // The expected position is the measured width of the first two characters, using the label's
    // own size and weight, since caret position 2 lies behind them.
    const float wide = Text::Measure("h\xC3\xA9", 20, label->bold).x;
    field->SetCaretPosition(2);
    const std::optional<Rect> caret = field->CaretRect();
    ASSERT_TRUE(caret.has_value());
    EXPECT_NEAR(caret->Center().x, area.XMin() + wide, 0.01f) << "after two code points";
    EXPECT_NEAR(caret->Center().y, area.Center().y, 0.01f);
    EXPECT_GT(caret->height, 10.f);

    label->alignment = Text::Alignment::MiddleRight;
    field->SetCaretPosition(99);
    EXPECT_EQ(field->CaretPosition(), 5u) << "clamped to the text";
    // Right-aligned text ends at the edge of the rect, so a caret behind the last character has to
    // be held back to stay inside.
    EXPECT_NEAR(field->CaretRect()->XMax(), area.XMax(), 0.01f) << "kept inside the rect";

    field->DeactivateInputField();
    EXPECT_FALSE(field->CaretVisible());
}

// The click gives no focus, so the text queued behind it has nowhere to go and no change is
// reported.
TEST_F(InputFieldTest, NotInteractableCannotBeFocused) {
    field->interactable = false;
    Events().ClickAt(kInside);
    Events().TextInput("abc");
    Frame();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_THAT(changes, IsEmpty());
}

}  // namespace
}  // namespace aero::test
