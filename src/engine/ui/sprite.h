#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vector2.h"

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
    /// A soft shadow drawn (tinted black) before an image showing this sprite, over the image's
    /// rect grown by shadowSpread canvas units on every side and moved by shadowOffset; null for
    /// none. Sliced like this sprite when it has borders of its own.
    std::shared_ptr<const Sprite> shadow;
    float shadowSpread = 0;
    Vector2 shadowOffset;

    bool HasPixels() const {
        return width > 0 && height > 0 &&
               pixels.size() ==
                   static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    }
};

}  // namespace aero
