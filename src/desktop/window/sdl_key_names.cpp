/*
 * Translates SDL key and controller button codes into the control names that Window::PumpEvents
 * feeds to the input system; a code without a name gives an empty string, and the event is then
 * not fed.
 */
#include "desktop/window/sdl_key_names.h"

#include <SDL.h>

namespace aero::detail {

std::string KeyName(int key) {
    // SDL's codes for these keys are their ASCII characters, so the code itself is the name:
    // SDLK_a gives "a" and SDLK_7 gives "7".
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        return std::string(1, static_cast<char>(key));
    }
    switch (key) {
        // Both enter keys share one name, so the input system cannot tell them apart.
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "enter";
        case SDLK_SPACE:
            return "space";
        case SDLK_ESCAPE:
            return "escape";
        case SDLK_TAB:
            return "tab";
        case SDLK_BACKSPACE:
            return "backspace";
        case SDLK_LEFT:
            return "leftArrow";
        case SDLK_RIGHT:
            return "rightArrow";
        case SDLK_UP:
            return "upArrow";
        case SDLK_DOWN:
            return "downArrow";
        case SDLK_LSHIFT:
            return "leftShift";
        case SDLK_RSHIFT:
            return "rightShift";
        case SDLK_LCTRL:
            return "leftCtrl";
        case SDLK_RCTRL:
            return "rightCtrl";
        default:
            return {};
    }
}

std::string GamepadButtonName(int button) {
    switch (button) {
        // The face buttons are named by position, not by letter: in SDL's layout A is the bottom
        // button, hence south, and Y the top one, hence north.
        case SDL_CONTROLLER_BUTTON_A:
            return "buttonSouth";
        case SDL_CONTROLLER_BUTTON_B:
            return "buttonEast";
        case SDL_CONTROLLER_BUTTON_X:
            return "buttonWest";
        case SDL_CONTROLLER_BUTTON_Y:
            return "buttonNorth";
        case SDL_CONTROLLER_BUTTON_START:
            return "start";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "select";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "leftShoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "rightShoulder";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return "dpad/right";
        default:
            return {};
    }
}

}  // namespace aero::detail
