#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/math/color.h"

namespace aero {

class Mesh;

/// A tiny CPU rasterizer for looking at models without a GPU: orthographic three-quarter view,
/// flat shading from the mesh's normals and colours under one sun, a z-buffer and back-face culling
/// (so a mesh wound the wrong way shows holes). The model is fitted to the image.
class ModelPreview {
  public:
    ModelPreview(int width, int height, Color background = {0.55f, 0.75f, 0.95f});

    /// Draws over the image; yaw turns the model about y, a negative pitch looks down onto it.
    void Render(const Mesh& mesh, float yawDegrees = 215.f, float pitchDegrees = -35.f);

    int Width() const { return width_; }
    int Height() const { return height_; }
    /// The share of pixels the model covers, in [0, 1].
    double Coverage() const;
    Color PixelAt(int x, int y) const;
    /// Binary PPM (P6); false when the file cannot be written.
    bool WritePpm(const std::filesystem::path& path) const;

  private:
    int width_;
    int height_;
    Color background_;
    std::vector<Color> pixels_;
    std::vector<float> depth_;
};

}  // namespace aero
