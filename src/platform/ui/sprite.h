#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace aero {

/// An image that UI graphics show. Pixels are optional so that headless runs can carry sizes only.
struct Sprite {
    std::string name;
    int width = 0;
    int height = 0;
    /// RGBA8, rows bottom to top, width × height × 4 bytes; empty when there is nothing to draw.
    std::vector<std::uint8_t> pixels;
    /// Nine-slice insets in pixels, used by sliced images.
    float borderLeft = 0;
    float borderBottom = 0;
    float borderRight = 0;
    float borderTop = 0;

    bool HasPixels() const {
        return width > 0 && height > 0 &&
               pixels.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace aero
