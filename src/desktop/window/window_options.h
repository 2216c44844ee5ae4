#pragma once

#include <string>

namespace aero {

/// How the desktop window opens.
struct WindowOptions {
    std::string title = "Aerolancet";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
};

}  // namespace aero
