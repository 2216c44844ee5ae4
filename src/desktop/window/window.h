#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "desktop/window/sdl_clipboard.h"
#include "desktop/window/window_options.h"

struct SDL_Window;
struct _SDL_GameController;

namespace aero {

/// An SDL2 window with an OpenGL 3.3 core context, translating its events into the input
/// system, the UI event system and the canvas size.
///
/// Typed text reaches the event system only while a focused input field is selected (SDL text
/// input is started for it and stopped after), so flying keys never open an input method.
/// Losing the focus releases every key and button held on the real devices, since their
/// release events go to whichever window has the focus then. While it lives, input fields paste
/// from the system clipboard (Ctrl+V, Shift+Insert).
class Window {
  public:
    /// Throws std::runtime_error when SDL, the window or the context cannot be created.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles every pending event; false once the user asked to close.
    bool PumpEvents();
    void SwapBuffers();
    /// Between a desktop-sized fullscreen and a window; F11 does the same.
    void ToggleFullscreen();
    int Width() const { return width_; }
    int Height() const { return height_; }
    /// Seconds since SDL started, for real frame times.
    static double Seconds();
    /// The back buffer as tightly packed RGB rows, top row first.
    std::vector<std::uint8_t> ReadBackBuffer() const;
    /// Queues the release of every key, button and gamepad axis held on the real devices; the
    /// window calls it when it loses the focus.
    static void ReleaseHeldInput();

  private:
    void HandleResize(int width, int height);
    void FollowTextFocus();

    SdlClipboard clipboard_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::vector<_SDL_GameController*> controllers_;
    int width_ = 0;
    int height_ = 0;
    bool textInput_ = false;
};

}  // namespace aero
