/*
 * Owns the SDL window, its OpenGL context and the opened controllers, and turns SDL events into
 * input. PumpEvents drains the event queue and sends each event where it is wanted: raw controls
 * to the input system, pointer, text and editing keys to the UI event system, and size changes to
 * the canvases. Some events go to both systems, such as a key press or a left click. The drawable
 * size stored by HandleResize is shared by the pointer conversion and ReadBackBuffer, so it has to
 * follow every resize.
 */
#include "desktop/window/window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "desktop/window/sdl_key_names.h"
#include "engine/core/game_object.h"
#include "engine/input/input_device.h"
#include "engine/input/input_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"

namespace aero {

namespace {

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what + ": " + SDL_GetError());
}

// Our screen origin is bottom-left; SDL's is top-left.
Vector2 ScreenPoint(int x, int y, int height) {
    // The last row maps to 0: with a height of 600, SDL's y of 0 becomes 599 and 599 becomes 0.
    return {static_cast<float>(x), static_cast<float>(height - 1 - y)};
}

const char* MouseButtonName(int button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return "leftButton";
        case SDL_BUTTON_RIGHT:
            return "rightButton";
        case SDL_BUTTON_MIDDLE:
            return "middleButton";
        default:
            return "";
    }
}

const char* AxisName(int axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return "leftStick/x";
        case SDL_CONTROLLER_AXIS_LEFTY:
            return "leftStick/y";
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return "rightStick/x";
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return "rightStick/y";
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return "leftTrigger";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "rightTrigger";
        default:
            return "";
    }
}

// Keys an input field edits with; the event system drops them while no field is selected.
void FeedEditKey(EventSystem& events, const SDL_Keysym& key, bool repeat) {
    // Deleting and cursor keys act on key repeats too, so holding one keeps editing. Paste, enter
    // and escape act once per press.
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    const bool shift = (key.mod & KMOD_SHIFT) != 0;
    switch (key.sym) {
        case SDLK_BACKSPACE:
            events.KeyPress(InputField::Key::Backspace);
            break;
        case SDLK_DELETE:
            events.KeyPress(InputField::Key::Delete);
            break;
        case SDLK_LEFT:
            events.KeyPress(InputField::Key::Left);
            break;
        case SDLK_RIGHT:
            events.KeyPress(InputField::Key::Right);
            break;
        case SDLK_HOME:
            events.KeyPress(InputField::Key::Home);
            break;
        case SDLK_END:
            events.KeyPress(InputField::Key::End);
            break;
        case SDLK_v:
            if (ctrl && !repeat) {
                events.KeyPress(InputField::Key::Paste);
            }
            break;
        case SDLK_INSERT:
            if (shift && !repeat) {
                events.KeyPress(InputField::Key::Paste);
            }
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            if (!repeat) {
                events.KeyPress(InputField::Key::Enter);
            }
            break;
        case SDLK_ESCAPE:
            if (!repeat) {
                events.KeyPress(InputField::Key::Escape);
            }
            break;
        default:
            break;
    }
}

}  // namespace

Window::Window(const WindowOptions& options) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        Fail("SDL_Init failed");
    }
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // With high DPI allowed the drawable can have more pixels than the window has units, which is
    // why sizes are read with SDL_GL_GetDrawableSize.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                               SDL_WINDOWPOS_CENTERED, options.width, options.height, flags);
    if (!window_) {
        SDL_Quit();
        Fail("SDL_CreateWindow failed");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        // The destructor does not run when a constructor throws, so each failing step undoes the
        // earlier ones itself.
        SDL_DestroyWindow(window_);
        SDL_Quit();
        Fail("OpenGL 3.3 core context creation failed");
    }
    // The swap interval applies to the current context, so this has to come after its creation.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    // The clipboard is a member installed by address; the destructor uninstalls it before the
    // member goes away.
    Clipboard::Install(&clipboard_);
    // SDL starts text input with the video system; it is wanted only while a field is edited.
    SDL_StopTextInput();
    int w = 0;
    int h = 0;
    // Sets the canvas size now, so that layout does not have to wait for a first resize event.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    HandleResize(w, h);
}

Window::~Window() {
    Clipboard::Install(nullptr);
    // Controllers, context and window are all released before SDL_Quit shuts down the systems they
    // belong to.
    for (SDL_GameController* controller : controllers_) {
        SDL_GameControllerClose(controller);
    }
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void Window::HandleResize(int width, int height) {
    width_ = width;
    height_ = height;
    Canvas::SetScreenSize(static_cast<float>(width), static_cast<float>(height));
}

void Window::FollowTextFocus() {
    // Nothing selected, or a selected object without an input field, counts as no text wanted.
    const GameObject* selected = EventSystem::Current().CurrentSelectedGameObject();
    const InputField* field = selected ? selected->GetComponent<InputField>() : nullptr;
    const bool wanted = field && field->IsActiveAndEnabled() && field->IsFocused();
    // SDL is told only when the answer changes, not on every pump.
    if (wanted != textInput_) {
        textInput_ = wanted;
        wanted ? SDL_StartTextInput() : SDL_StopTextInput();
    }
}

// Called on focus loss, so that a control whose release may never reach this window does not stay
// held.
void Window::ReleaseHeldInput() {
    InputSystem& input = InputSystem::Current();
    for (const auto& device : input.Devices()) {
        // On-screen controls write the virtual devices and release with their own pointer.
        if (device->IsVirtual()) {
            continue;
        }
        // Axes are zeroed only on gamepads; an axis on another device keeps its value.
        const bool gamepad = device->Layout() == "Gamepad";
        for (const auto& control : device->Controls()) {
            const InputControlType type = control->Type();
            // Pointer positions stay; sticks are axes underneath, so their 2D parents are skipped.
            const bool held =
                type == InputControlType::Button || (gamepad && type == InputControlType::Axis);
            // Controls already at rest are passed over, so no needless zero is queued for them.
            if (held && !control->IsReadOnly() && control->Magnitude() > 0.f) {
                input.QueueValue(*control, 0.f);
            }
        }
    }
}

void Window::ToggleFullscreen() {
    // The desktop fullscreen flag contains the plain fullscreen bit, so this test is true for
    // either kind of fullscreen.
    const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    // The resize event that follows re-lays the canvases.
    SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool Window::PumpEvents() {
    InputSystem& input = InputSystem::Current();
    EventSystem& events = EventSystem::Current();
    // Comes before polling, so SDL's text input matches the field selected since the last pump.
    FollowTextFocus();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only noted here: the rest of the queue is still handled before the caller sees
                // false.
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends this event for resizes made by the program as well as by the user, so
                // ToggleFullscreen is covered too.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    int w = 0;
                    int h = 0;
                    SDL_GL_GetDrawableSize(window_, &w, &h);
                    HandleResize(w, h);
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    ReleaseHeldInput();
                }
                break;
            case SDL_TEXTINPUT:
                events.TextInput(e.text.text);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.type == SDL_KEYDOWN) {
                    FeedEditKey(events, e.key.keysym, e.key.repeat != 0);
                    // Repeats are ignored, or holding the key would flip the mode back and forth.
                    // F11 has no name in KeyName, so it does not reach the input system.
                    if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) {
                        ToggleFullscreen();
                    }
                }
                // The input system gets only real presses and releases; repeats matter just to the
                // editing keys above.
                if (!e.key.repeat) {
                    const std::string name = detail::KeyName(e.key.keysym.sym);
                    if (!name.empty()) {
                        input.FeedKey(name, e.type == SDL_KEYDOWN);
                    }
                }
                break;
            case SDL_MOUSEMOTION: {
                const Vector2 p = ScreenPoint(e.motion.x, e.motion.y, height_);
                // The vertical movement is negated to match the flipped origin: moving up by 5
                // arrives as -5 and is fed as 5.
                input.FeedMouseMotion(
                    p, {static_cast<float>(e.motion.xrel), static_cast<float>(-e.motion.yrel)});
                events.PointerMove(p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                input.FeedMouseButton(MouseButtonName(e.button.button), down);
                // Only the left button acts as the UI pointer; the others reach the input system
                // alone.
                if (e.button.button == SDL_BUTTON_LEFT) {
                    const Vector2 p = ScreenPoint(e.button.x, e.button.y, height_);
                    down ? events.PointerDown(p) : events.PointerUp(p);
                }
                break;
            }
            case SDL_MOUSEWHEEL:
                input.FeedMouseWheel(
                    {static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // SDL reports controllers already plugged in at startup this way too, and sends
                // their input only once they are opened. The handles are kept for the destructor
                // to close.
                if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                    controllers_.push_back(c);
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                // Buttons without a name are dropped here.
                const std::string name = detail::GamepadButtonName(e.cbutton.button);
                if (!name.empty()) {
                    input.FeedGamepadButton(name, e.type == SDL_CONTROLLERBUTTONDOWN);
                }
                break;
            }
            case SDL_CONTROLLERAXISMOTION: {
                const bool trigger = e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                     e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                // The raw range is -32768 to 32767, so full negative comes out just beyond -1 and
                // the clamp below trims it. Triggers rest at 0 and are held to 0 or more.
                float value = static_cast<float>(e.caxis.value) / 32767.f;
                // SDL's stick y grows downwards; ours is up-positive.
                if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY ||
                    e.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY) {
                    value = -value;
                }
                input.FeedGamepadAxis(AxisName(e.caxis.axis), trigger
                                                                  ? std::max(value, 0.f)
                                                                  : std::clamp(value, -1.f, 1.f));
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(window_);
}

double Window::Seconds() {
    // SDL counts whole milliseconds since it was initialised, so 1500 ticks give 1.5 seconds.
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

// Returns the frame as tightly packed RGB rows, top row first. Call it after drawing and before
// SwapBuffers, since the back buffer's contents are undefined after a swap.
std::vector<std::uint8_t> Window::ReadBackBuffer() const {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width_) * height_ * 3);
    // OpenGL pads rows to four bytes by default: a width of 101 needs 303 bytes but would be
    // written as 304, running past the end of the vector.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width_, height_, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; image files expect top-down.
    const std::size_t row = static_cast<std::size_t>(width_) * 3;
    // Swaps rows in pairs from the outside in; with a height of 5, rows 0 and 4 and rows 1 and 3
    // change places and the middle row stays.
    for (int y = 0; y < height_ / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<std::ptrdiff_t>(y * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                         pixels.begin() + static_cast<std::ptrdiff_t>((height_ - 1 - y) * row));
    }
    return pixels;
}

}  // namespace aero
