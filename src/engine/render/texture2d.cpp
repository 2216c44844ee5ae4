/*
 * Stores an RGBA image as one flat byte array and converts between those bytes and float colours
 * on each read and write. Construction goes through Reinitialize, which sets the size and the
 * array together, and the bulk calls go through the single-pixel ones, so clamping and rounding
 * happen in one place. Writes leave the version alone, so they are picked up after the next
 * Apply().
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/math/mathf.h"

namespace aero {

namespace {

// NaN becomes 0 first, since lround has no defined result for it. Rounds to nearest: 0.5 gives
// 127.5, stored as 128.
std::uint8_t ToByte(float channel) {
    float c = std::isnan(channel) ? 0.0f : Mathf::Clamp01(channel);
    return static_cast<std::uint8_t>(std::lround(c * 255.0f));
}

float FromByte(std::uint8_t value) {
    return static_cast<float>(value) / 255.0f;
}

}  // namespace

Texture2D::Texture2D(int width, int height, std::string name) : name_(std::move(name)) {
    Reinitialize(width, height);
}

// The size test comes before any write, so a negative size leaves the old image intact.
void Texture2D::Reinitialize(int width, int height) {
    if (width < 0 || height < 0) {
        throw std::invalid_argument("texture '" + name_ + "': size must not be negative");
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 255);
}

std::size_t Texture2D::Offset(int x, int y) const {
    // Widened before multiplying, so a large image cannot overflow int. Callers must pass
    // coordinates inside the image.
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) *
           4;
}

Color Texture2D::GetPixel(int x, int y) const {
    // An empty image has no edge to clamp to, and std::clamp is undefined for an upper bound of
    // -1.
    if (width_ == 0 || height_ == 0) {
        return Color::Clear();
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[Offset(x, y)];
    return {FromByte(p[0]), FromByte(p[1]), FromByte(p[2]), FromByte(p[3])};
}

void Texture2D::SetPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return;
    }
    std::uint8_t* p = &pixels_[Offset(x, y)];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

void Texture2D::SetPixels(std::span<const Color> colors) {
    // Tested before the loop, so a wrong count changes no pixel.
    if (colors.size() != static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_)) {
        throw std::invalid_argument("texture '" + name_ +
                                    "': SetPixels needs one colour per pixel");
    }
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            SetPixel(x, y,
                     colors[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)]);
        }
    }
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> colors;
    colors.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            colors.push_back(GetPixel(x, y));
        }
    }
    return colors;
}

}  // namespace aero
