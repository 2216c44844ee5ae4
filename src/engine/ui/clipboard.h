#pragma once

#include <string>
#include <string_view>

namespace aero {

/// The text clipboard input fields paste from. Window runs install the system's (the desktop
/// layer's, over SDL2); otherwise a program-wide one in memory stands in, so headless runs and
/// tests paste what they put there. Main thread only.
class Clipboard {
  public:
    virtual ~Clipboard() = default;

    /// UTF-8; empty when the clipboard holds no text.
    virtual std::string GetText() = 0;
    virtual void SetText(std::string_view utf8) = 0;

    /// The installed clipboard, or the in-memory one.
    static Clipboard& Current();
    /// The installer keeps ownership and installs null before `clipboard` goes, which brings the
    /// in-memory one back.
    static void Install(Clipboard* clipboard);
};

/// A clipboard that only this program sees.
class MemoryClipboard final : public Clipboard {
  public:
    std::string GetText() override { return text_; }
    void SetText(std::string_view utf8) override { text_ = utf8; }

  private:
    std::string text_;
};

}  // namespace aero
