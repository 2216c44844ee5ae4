#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"

namespace aero {

/// A CPU-side RGBA8 image. Pixel (0, 0) is the bottom-left corner; rows run bottom to top. The
/// renderer uploads it again whenever Version() has moved since its last upload, that is after
/// each Apply().
class Texture2D {
  public:
    enum class FilterMode { Point, Bilinear };
    enum class WrapMode { Clamp, Repeat };

    /// Throws std::invalid_argument for a negative size. New pixels are opaque white.
    Texture2D(int width, int height, std::string name = {});

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    /// Out-of-range coordinates are clamped to the edge.
    Color GetPixel(int x, int y) const;
    /// Ignored outside the image. Channels are clamped to [0, 1] and rounded to 8 bits.
    void SetPixel(int x, int y, Color color);
    /// Row by row from the bottom; throws std::invalid_argument unless there is one colour per
    /// pixel.
    void SetPixels(std::span<const Color> colors);
    std::vector<Color> GetPixels() const;
    /// Changes the size; every pixel becomes opaque white.
    void Reinitialize(int width, int height);

    /// Marks the pixels as ready for upload.
    void Apply() { ++version_; }
    std::uint64_t Version() const { return version_; }
    /// width × height × 4 bytes, R, G, B, A.
    std::span<const std::uint8_t> RawData() const { return pixels_; }

    FilterMode filterMode = FilterMode::Bilinear;
    WrapMode wrapMode = WrapMode::Clamp;

  private:
    std::size_t Offset(int x, int y) const;

    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t version_ = 0;
};

}  // namespace aero
