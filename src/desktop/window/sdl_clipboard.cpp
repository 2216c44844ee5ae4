#include "desktop/window/sdl_clipboard.h"

#include <SDL.h>

namespace aero {

std::string SdlClipboard::GetText() {
    if (SDL_HasClipboardText() != SDL_TRUE) {
        return {};
    }
    // SDL answers an empty string, never null, when it cannot read the clipboard.
    char* text = SDL_GetClipboardText();
    std::string out = text != nullptr ? text : "";
    SDL_free(text);
    return out;
}

void SdlClipboard::SetText(std::string_view utf8) {
    SDL_SetClipboardText(std::string(utf8).c_str());
}

}  // namespace aero
