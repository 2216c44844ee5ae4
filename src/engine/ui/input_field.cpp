#include "engine/ui/input_field.h"

#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/utf8.h"

namespace aero {
namespace {

bool IsAsciiAlphanumeric(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

bool IsControl(char32_t c) {
    return c < 0x20 || c == 0x7F;
}

constexpr std::u32string_view kEmailSymbols = U"!#$%&'*+-/=?^_`{|}~";

/// Whether `c` may follow `text` (the text so far) under `type`.
bool Accepts(InputField::ContentType type, const std::u32string& text, char32_t c) {
    switch (type) {
        case InputField::ContentType::Standard:
        case InputField::ContentType::Password:
            return true;
        case InputField::ContentType::Alphanumeric:
            return IsAsciiAlphanumeric(c);
        case InputField::ContentType::Email:
            if (IsAsciiAlphanumeric(c) || kEmailSymbols.find(c) != std::u32string_view::npos) {
                return true;
            }
            if (c == U'@') {
                return text.find(U'@') == std::u32string::npos;
            }
            if (c == U'.') {
                return text.empty() || text.back() != U'.';
            }
            return false;
    }
    return false;
}

}  // namespace

std::string InputField::Accept(std::string base, std::string_view text) const {
    std::u32string codes;
    for (char32_t c : detail::DecodeUtf8(base)) {
        codes += c;
    }
    for (char32_t c : detail::DecodeUtf8(text)) {
        if (characterLimit > 0 && codes.size() >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        if (!IsControl(c) && Accepts(contentType, codes, c)) {
            codes += c;
            detail::AppendUtf8(base, c);
        }
    }
    return base;
}

void InputField::SetText(std::string_view text) {
    Assign(Accept({}, text), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    Assign(Accept({}, text), false);
}

void InputField::Assign(std::string text, bool notify) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    UpdateLabel();
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password) {
        return std::string(detail::CountCodePoints(text_), '*');
    }
    return text_;
}

void InputField::UpdateLabel() {
    if (aero::Text* label = textComponent.Get()) {
        label->text = DisplayText();
    }
    if (Graphic* shown = placeholder.Get()) {
        shown->SetEnabled(text_.empty());
    }
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !IsActiveAndEnabled()) {
        return;
    }
    focused_ = true;
    textAtFocus_ = text_;
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ProcessTextInput(std::string_view utf8) {
    if (focused_) {
        Assign(Accept(text_, utf8), true);
    }
}

void InputField::ProcessKey(Key key) {
    if (!focused_) {
        return;
    }
    switch (key) {
        case Key::Backspace: {
            std::string shorter = text_;
            if (detail::PopLastCodePoint(shorter)) {
                Assign(std::move(shorter), true);
            }
            break;
        }
        case Key::Enter:
            DeactivateInputField();
            break;
        case Key::Escape:
            // Escape abandons the edit: the text goes back to what it was when focus came.
            Assign(textAtFocus_, true);
            DeactivateInputField();
            break;
    }
}

void InputField::OnPointerClick(const PointerEventData&) {
    if (!interactable) {
        return;
    }
    gameObject().GetEngine().Service<EventSystem>().SetSelectedGameObject(&gameObject());
    // Clicking the field that is still selected after Enter focuses it again.
    ActivateInputField();
}

void InputField::OnSelect() {
    ActivateInputField();
}

void InputField::OnDeselect() {
    DeactivateInputField();
}

void InputField::OnEnable() {
    UpdateLabel();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace aero
