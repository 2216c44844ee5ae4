/*
 * Turns distance functions into pixels: the fills sample a shape at each pixel centre, convert the
 * distance to coverage and pass it to Blend, which composites over what is already there. Call
 * order is therefore paint order, and ToSprite copies the result out as bytes without changing the
 * canvas.
 */
#include "assets/sprites/sprite_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace aero {

SpriteCanvas::SpriteCanvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
              Color(1, 1, 1, 0)) {}

void SpriteCanvas::Fill(const Shape& shape, Color colour) {
    Fill(shape, [colour](Vector2) { return colour; });
}

void SpriteCanvas::Fill(const Shape& shape, const Paint& paint) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Vector2 p{x + 0.5f, y + 0.5f};
            // A one-pixel ramp across the edge is what a box-filtered straight edge covers.
            const float coverage = std::clamp(0.5f - shape(p), 0.f, 1.f);
            // A centre 0.25 inside the edge gets coverage 0.75; from half a pixel outside, the
            // paint is not even called.
            if (coverage > 0) {
                Blend(x, y, paint(p), coverage);
            }
        }
    }
}

void SpriteCanvas::FillSoft(const Shape& shape, Color colour, float blur) {
    // Makes `blur` the Gaussian's standard deviation: coverage is 0.5 on the edge and about 0.16
    // one `blur` outside. The floor keeps a zero blur from dividing by zero.
    const float scale = 1.f / (std::max(blur, 0.01f) * std::numbers::sqrt2_v<float>);
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // A Gaussian-blurred edge, good for shapes much larger than the blur.
            const float coverage = 0.5f * std::erfc(shape({x + 0.5f, y + 0.5f}) * scale);
            if (coverage > 0.001f) {
                Blend(x, y, colour, coverage);
            }
        }
    }
}

void SpriteCanvas::Blend(int x, int y, Color colour, float coverage) {
    Color& under = pixels_[Index(x, y)];
    const float top = colour.a * coverage;
    const float below = under.a * (1.f - top);
    const float alpha = top + below;
    if (alpha <= 0) {
        return;
    }
    // Colours are stored unpremultiplied, hence the division by alpha. Half-opaque black over
    // half-opaque white gives alpha 0.75 and grey 0.25 / 0.75, about 0.33.
    under = {(colour.r * top + under.r * below) / alpha, (colour.g * top + under.g * below) / alpha,
             (colour.b * top + under.b * below) / alpha, alpha};
}

std::shared_ptr<Sprite> SpriteCanvas::ToSprite(std::string name) const {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::move(name);
    sprite->width = width_;
    sprite->height = height_;
    sprite->pixels.reserve(pixels_.size() * 4);
    const auto byte = [](float value) {
        // Clamping before rounding stops out-of-range colours wrapping in the byte; 0.5 becomes
        // 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.f, 1.f) * 255.f));
    };
    for (const Color& pixel : pixels_) {
        sprite->pixels.push_back(byte(pixel.r));
        sprite->pixels.push_back(byte(pixel.g));
        sprite->pixels.push_back(byte(pixel.b));
        sprite->pixels.push_back(byte(pixel.a));
    }
    return sprite;
}

}  // namespace aero
