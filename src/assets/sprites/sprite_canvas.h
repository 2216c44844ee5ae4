#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/sprite.h"

namespace aero {

/// A float RGBA picture that shapes are painted into, back to front, with antialiased edges;
/// positions are in pixels from the bottom-left corner, pixel centres at half steps.
class SpriteCanvas {
  public:
    /// A signed distance in pixels, negative inside.
    using Shape = std::function<float(Vector2)>;
    /// The colour of a shape at a point, for gradients and shading.
    using Paint = std::function<Color(Vector2)>;

    SpriteCanvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 Centre() const { return {width_ * 0.5f, height_ * 0.5f}; }

    void Fill(const Shape& shape, Color colour);
    void Fill(const Shape& shape, const Paint& paint);
    /// A blurred fill: coverage falls off over about two `blur` either side of the edge.
    void FillSoft(const Shape& shape, Color colour, float blur);

    std::shared_ptr<Sprite> ToSprite(std::string name) const;

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }
    void Blend(int x, int y, Color colour, float coverage);

    int width_;
    int height_;
    std::vector<Color> pixels_;
};

}  // namespace aero
