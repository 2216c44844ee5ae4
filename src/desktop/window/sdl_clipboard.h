#pragma once

#include <string>
#include <string_view>

#include "engine/ui/clipboard.h"

namespace aero {

/// The system clipboard through SDL2; needs SDL's video system, so the window owns it.
class SdlClipboard final : public Clipboard {
  public:
    std::string GetText() override;
    void SetText(std::string_view utf8) override;
};

}  // namespace aero
