/*
 * Edits one line of text that is stored as UTF-8 but changed as code points: an edit decodes
 * text_, alters the copy at the caret and encodes it back through Edit and Assign. Assign is the
 * one place where text_ changes, which keeps the label, the placeholder and onValueChanged in step
 * with it. The caret is set before Assign runs, so listeners already see its new position. Clicks
 * and selection lead to ActivateInputField; Enter, Escape, deselection and disabling lead to
 * DeactivateInputField, and both do nothing when the focus is already as asked.
 */
#include "engine/ui/input_field.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/clipboard.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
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

/// Whether `c` may stand at `at` in `text` (the text so far) under `type`.
bool Accepts(InputField::ContentType type, const std::u32string& text, std::size_t at, char32_t c) {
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
                // Both neighbours count because the dot may land mid-text: in "a.b" it is refused
                // at 1 and at 2, but accepted at 3.
                return (at == 0 || text[at - 1] != U'.') && (at == text.size() || text[at] != U'.');
            }
            return false;
    }
    return false;
}

std::u32string CodesOf(std::string_view utf8) {
    const std::vector<char32_t> decoded = detail::DecodeUtf8(utf8);
    return {decoded.begin(), decoded.end()};
}

std::string Utf8Of(std::u32string_view codes) {
    std::string out;
    for (char32_t c : codes) {
        detail::AppendUtf8(out, c);
    }
    return out;
}

}  // namespace

// Each character is judged against the text as grown so far, so pasting "a@b@c" into an empty
// Email field gives "a@bc". Refused characters are skipped and use up none of the limit.
void InputField::Insert(std::u32string& codes, std::size_t& at, std::string_view text) const {
    for (char32_t c : detail::DecodeUtf8(text)) {
        // A limit of zero or below means none. Reaching it stops further input but does not trim
        // text that is already longer.
        if (characterLimit > 0 && codes.size() >= static_cast<std::size_t>(characterLimit)) {
            break;
        }
        if (!IsControl(c) && Accepts(contentType, codes, at, c)) {
            codes.insert(at, 1, c);
            ++at;
        }
    }
}

void InputField::SetText(std::string_view text) {
    std::u32string codes;
    std::size_t at = 0;
    Insert(codes, at, text);
    // The caret moves to the end even when the text proves unchanged and Assign returns early.
    caret_ = codes.size();
    Assign(Utf8Of(codes), true);
}

void InputField::SetTextWithoutNotify(std::string_view text) {
    std::u32string codes;
    std::size_t at = 0;
    Insert(codes, at, text);
    caret_ = codes.size();
    Assign(Utf8Of(codes), false);
}

void InputField::Assign(std::string text, bool notify) {
    if (text == text_) {
        return;
    }
    text_ = std::move(text);
    // The label is refreshed before the event, so a listener finds the display already matching
    // the text.
    UpdateLabel();
    if (notify) {
        onValueChanged.Invoke(text_);
    }
}

void InputField::Edit(const std::u32string& codes, std::size_t caret) {
    caret_ = caret;
    // Typing lights the caret even when every character was refused and the text stays the same.
    LightCaret();
    Assign(Utf8Of(codes), true);
}

std::string InputField::DisplayText() const {
    if (contentType == ContentType::Password) {
        // One asterisk per code point keeps caret_ valid as a position in the shown text, which
        // CaretRect relies on.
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
    // Escape restores this copy. The early return above keeps a repeated activation from
    // overwriting it in the middle of an edit.
    textAtFocus_ = text_;
    caret_ = detail::CountCodePoints(text_);
    LightCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) {
        return;
    }
    // Cleared before the event, so a listener that deactivates the field again cannot raise
    // onEndEdit twice.
    focused_ = false;
    onEndEdit.Invoke(text_);
}

void InputField::ProcessTextInput(std::string_view utf8) {
    if (!focused_) {
        return;
    }
    std::u32string codes = CodesOf(text_);
    // Keeps the position within the decoded text, as inserting past its end would throw.
    std::size_t at = std::min(caret_, codes.size());
    Insert(codes, at, utf8);
    Edit(codes, at);
}

void InputField::ProcessKey(Key key) {
    if (!focused_) {
        return;
    }
    std::u32string codes = CodesOf(text_);
    const std::size_t at = std::min(caret_, codes.size());
    switch (key) {
        case Key::Backspace:
            if (at > 0) {
                codes.erase(at - 1, 1);
                Edit(codes, at - 1);
            }
            break;
        case Key::Delete:
            if (at < codes.size()) {
                codes.erase(at, 1);
                Edit(codes, at);
            }
            break;
        case Key::Left:
            // The position is unsigned, so subtracting at 0 would wrap to a huge value and send
            // the caret to the end.
            SetCaretPosition(at > 0 ? at - 1 : 0);
            break;
        case Key::Right:
            // SetCaretPosition clamps this at the end of the text.
            SetCaretPosition(at + 1);
            break;
        case Key::Home:
            SetCaretPosition(0);
            break;
        case Key::End:
            SetCaretPosition(codes.size());
            break;
        case Key::Paste:
            // Pasted text passes the same filter as typed text, so line breaks drop out and two
            // lines "ab" and "cd" join as "abcd".
            ProcessTextInput(Clipboard::Current().GetText());
            break;
        case Key::Enter:
            DeactivateInputField();
            break;
        case Key::Escape:
            // Escape abandons the edit: the text goes back to what it was when focus came.
            caret_ = detail::CountCodePoints(textAtFocus_);
            // Restoring comes before ending the edit, so onValueChanged, raised only if the text
            // differs, precedes onEndEdit.
            Assign(textAtFocus_, true);
            DeactivateInputField();
            break;
    }
}

void InputField::SetCaretPosition(std::size_t position) {
    caret_ = std::min(position, detail::CountCodePoints(text_));
    LightCaret();
}

void InputField::LightCaret() {
    caretLitAt_ = Now();
}

double InputField::Now() const {
    return gameObject().GetEngine().Clock();
}

bool InputField::CaretVisible() const {
    if (!focused_ || !IsActiveAndEnabled()) {
        return false;
    }
    const double since = Now() - caretLitAt_;
    // One blink lasts 1.06 s: 0.3 s after lighting the caret shows, at 0.8 s it is dark, and at
    // 1.2 s the remainder 0.14 shows it again. A negative time counts as just lit.
    return std::fmod(std::max(since, 0.0), 2 * kCaretBlinkSeconds) < kCaretBlinkSeconds;
}

std::optional<Rect> InputField::CaretRect() const {
    const aero::Text* label = textComponent.Get();
    const RectTransform* rectTransform = label ? RectTransform::Of(label->gameObject()) : nullptr;
    if (rectTransform == nullptr) {
        return std::nullopt;
    }
    const Rect area = rectTransform->Rect();
    const std::string shown = DisplayText();
    const float size = label->fontSize;
    const float whole = aero::Text::Measure(shown, size, label->bold).x;
    const float before =
        aero::Text::Measure(detail::TruncateCodePoints(shown, caret_), size, label->bold).x;
    // Any one glyph gives the line's height: both measures make it the same for every text.
    const float line = aero::Text::Measure("|", size, label->bold).y;

    // The alignment value is read as a three-by-three grid, row by row from the top left: 5 gives
    // column 2 and row 1, so right-aligned and vertically centred.
    const int column = static_cast<int>(label->alignment) % 3;
    const int row = static_cast<int>(label->alignment) / 3;
    float left = area.XMin();
    if (column == 1) {
        left = area.Center().x - whole * 0.5f;
    } else if (column == 2) {
        left = area.XMax() - whole;
    }
    float top = area.YMax();
    if (row == 1) {
        top = area.Center().y + line * 0.5f;
    } else if (row == 2) {
        top = area.YMin() + line;
    }
    // Centres the caret on the boundary between glyphs. The inner max keeps the upper bound from
    // falling below the lower, which std::clamp does not allow; a rect narrower than the caret
    // puts it at the left edge.
    const float x = std::clamp(left + before - kCaretWidth * 0.5f, area.XMin(),
                               std::max(area.XMin(), area.XMax() - kCaretWidth));
    // A little shorter than the line, as the glyphs' ascent to descent.
    const float height = line * 0.8f;
    // Centres the box in the line: with a line of 20 the height is 16, and the box spans from 18
    // to 2 below the top.
    return Rect{x, top - (line + height) * 0.5f, kCaretWidth, height};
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
