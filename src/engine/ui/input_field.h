#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/deselect_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/rect.h"
#include "engine/ui/select_handler.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace aero {

/// A one-line text entry. A click selects and focuses it; while focused it takes typed text and
/// keys (from the event system, which the window feeds, or directly). Enter, Escape, losing the
/// selection (a press elsewhere) or being disabled ends the edit and raises onEndEdit.
///
/// Typing, pasting, Backspace and Delete work at the caret, a position between code points (0 is
/// before the first), which the arrow keys, Home and End move. Focusing puts the caret at the
/// end. While focused the caret blinks, lit for kCaretBlinkSeconds and dark as long, and every
/// edit or move lights it afresh; the renderer draws it at CaretRect().
class InputField : public Behaviour,
                   public IPointerClickHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    enum class ContentType {
        Standard,      // any printable character
        Alphanumeric,  // ASCII letters and digits
        Email,         // letters, digits, one '@', no two dots in a row, and !#$%&'*+-/=?^_`{|}~
        Password,      // anything, shown as one '*' per character
    };
    enum class Key {
        Backspace,  // removes the code point before the caret
        Delete,     // removes the code point after the caret
        Enter,
        Escape,
        Left,
        Right,
        Home,
        End,
        Paste,  // inserts the clipboard's text at the caret
    };
    static constexpr double kCaretBlinkSeconds = 0.53;
    /// The caret's width in the text's canvas units.
    static constexpr float kCaretWidth = 3.f;

    /// Raised with the new text after every change by typing, Backspace or SetText.
    UiEvent<const std::string&> onValueChanged;
    /// Raised with the final text when an edit ends.
    UiEvent<const std::string&> onEndEdit;
    /// Shows DisplayText(); refreshed on every change and on enable.
    Ref<aero::Text> textComponent;
    /// Enabled while the text is empty.
    Ref<Graphic> placeholder;
    /// Applies to text set or typed afterwards.
    ContentType contentType = ContentType::Standard;
    /// Most characters (code points) the text may hold; 0 for no limit. Applies like contentType.
    int characterLimit = 0;
    bool interactable = true;

    const std::string& Text() const { return text_; }
    /// Keeps only the characters the content type accepts, up to the limit; the caret goes to
    /// the end.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    /// The text as shown: asterisks for passwords.
    std::string DisplayText() const;

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends the edit, raising onEndEdit, if it was focused.
    void DeactivateInputField();

    /// Inserts typed text (UTF-8) at the caret while focused; control characters are ignored,
    /// and so is what the content type refuses or the limit leaves no room for.
    void ProcessTextInput(std::string_view utf8);
    void ProcessKey(Key key);

    /// Code points before the caret.
    std::size_t CaretPosition() const { return caret_; }
    /// Clamped to the text's length; lights the caret.
    void SetCaretPosition(std::size_t position);
    /// Focused, active and in the lit half of the blink.
    bool CaretVisible() const;
    /// The caret's box in textComponent's rect space, at the x where the shown text's code point
    /// number CaretPosition() begins as the installed text measure lays it out, one line high;
    /// kept inside the rect. None without a text component.
    std::optional<Rect> CaretRect() const;

    void UpdateLabel();

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// Inserts `text`, filtered through the content type and limit, into `codes` at `at`, which
    /// moves past what was inserted.
    void Insert(std::u32string& codes, std::size_t& at, std::string_view text) const;
    void Assign(std::string text, bool notify);
    /// Replaces the text by `codes` with the caret at `caret`, notifying a change.
    void Edit(const std::u32string& codes, std::size_t caret);
    void LightCaret();
    double Now() const;

    std::string text_;
    std::string textAtFocus_;
    std::size_t caret_ = 0;  // in code points
    double caretLitAt_ = 0.0;
    bool focused_ = false;
};

}  // namespace aero
