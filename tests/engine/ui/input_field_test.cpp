#include "engine/ui/input_field.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/text.h"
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
        field->UpdateLabel();
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onEndEdit.AddListener([this](const std::string& t) { ends.push_back(t); });
    }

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

    Events().ClickAt(kInside);
    Events().TextInput("h\xC3\xA9llo world");
    Frame();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(Events().CurrentSelectedGameObject(), &field->gameObject());
    EXPECT_EQ(field->Text(), "h\xC3\xA9llo") << "five characters, six bytes";
    EXPECT_EQ(label->text, field->Text());
    EXPECT_FALSE(hint->Enabled());

    for (int i = 0; i < 4; ++i) {
        Events().KeyPress(Key::Backspace);
    }
    Events().KeyPress(Key::Enter);
    Events().TextInput("z");
    Frame();
    EXPECT_THAT(changes,
                ElementsAre("h\xC3\xA9llo", "h\xC3\xA9ll", "h\xC3\xA9l", "h\xC3\xA9", "h"));
    EXPECT_THAT(ends, ElementsAre("h"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(field->Text(), "h") << "typing after Enter is ignored";
}

struct ContentCase {
    InputField::ContentType type;
    const char* typed;
    const char* text;
    const char* shown;
};

TEST_F(InputFieldTest, ContentTypeFiltersWhatIsTypedAndHowItIsShown) {
    using T = InputField::ContentType;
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
    EXPECT_THAT(ends, ElementsAre("older"));
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(Events().CurrentSelectedGameObject(), nullptr);

    Events().ClickAt(kInside);
    Events().TextInput("X");
    Events().KeyPress(Key::Escape);
    Frame();
    EXPECT_EQ(field->Text(), "older") << "escape goes back to the text at focus";
    EXPECT_THAT(ends, ElementsAre("older", "older"));
    EXPECT_THAT(changes, ElementsAre("older", "olderX", "older"));

    field->ActivateInputField();
    field->gameObject().SetActive(false);
    EXPECT_THAT(ends, ElementsAre("older", "older", "older"));
    EXPECT_FALSE(field->IsFocused());
    field->ProcessKey(Key::Backspace);
    EXPECT_EQ(field->Text(), "older");
}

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
