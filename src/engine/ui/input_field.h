#pragma once

#include <string>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/deselect_handler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_click_handler.h"
#include "engine/ui/select_handler.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_event.h"

namespace aero {

/// A one-line text entry. A click selects and focuses it; while focused it takes typed text and
/// keys (from the event system, which the window feeds, or directly). Enter, Escape, losing the
/// selection (a press elsewhere) or being disabled ends the edit and raises onEndEdit.
/// Typing always appends: there is no caret to move.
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
    enum class Key { Backspace, Enter, Escape };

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
    /// Keeps only the characters the content type accepts, up to the limit.
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    /// The text as shown: asterisks for passwords.
    std::string DisplayText() const;

    bool IsFocused() const { return focused_; }
    void ActivateInputField();
    /// Ends the edit, raising onEndEdit, if it was focused.
    void DeactivateInputField();

    /// Appends typed text (UTF-8) while focused; control characters are ignored.
    void ProcessTextInput(std::string_view utf8);
    void ProcessKey(Key key);

    void UpdateLabel();

    void OnPointerClick(const PointerEventData& eventData) override;
    void OnSelect() override;
    void OnDeselect() override;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// `text` filtered through the content type and limit, appended to `base`.
    std::string Accept(std::string base, std::string_view text) const;
    void Assign(std::string text, bool notify);

    std::string text_;
    std::string textAtFocus_;
    bool focused_ = false;
};

}  // namespace aero
