/*
 * Projects a mesh's vertices to pixel coordinates, then culls, shades and fills its triangles one
 * by one against a depth buffer. The colour and depth arrays share the index y * width + x, with
 * row 0 at the top. Nothing resets them after construction, so a second Render adds to the first
 * picture. Coverage reads the depths, while PixelAt and WritePpm read the colours.
 */
#include "assets/models/model_preview.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "engine/math/quaternion.h"
#include "engine/render/mesh.h"

namespace aero {

ModelPreview::ModelPreview(int width, int height, Color background)
    : width_(width), height_(height), background_(background) {
    // Checked before the casts below, where a negative size would turn into a huge unsigned one.
    if (width <= 0 || height <= 0) {
        throw std::invalid_argument("a preview needs a positive size");
    }
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), background);
    // Infinity marks a pixel no triangle has reached: any finite depth beats it, and Coverage
    // counts by it.
    depth_.assign(pixels_.size(), std::numeric_limits<float>::infinity());
}

void ModelPreview::Render(const Mesh& mesh, float yawDegrees, float pitchDegrees) {
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& colors = mesh.Colors();
    const auto& triangles = mesh.Triangles();
    if (vertices.empty()) {
        return;
    }
    // Into view space: x right, y up, z away from the viewer.
    Quaternion view = Quaternion::AngleAxis(pitchDegrees, Vector3::Right()) *
                      Quaternion::AngleAxis(yawDegrees, Vector3::Up());
    Vector3 lo = vertices[0], hi = vertices[0];
    for (Vector3 v : vertices) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    Vector3 center = (lo + hi) * 0.5f;
    // Half the box's diagonal reaches its farthest corner, so the model fits at any angle. A 3 by
    // 4 by 0 box has radius 2.5, which in a 200 by 100 image gives 0.5 * 100 / 2.5 = 20 pixels per
    // unit. The floor of 1e-4 keeps a single-point mesh from dividing by zero.
    float radius = std::max(Vector3::Distance(lo, hi) * 0.5f, 1e-4f);
    float scale = 0.5f * static_cast<float>(std::min(width_, height_)) / radius;
    // The sun from above and in front of the viewer, a little to the right.
    const Vector3 sun = Vector3(0.35f, 0.8f, -0.5f).Normalized();

    std::vector<Vector3> screen(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        Vector3 v = view * (vertices[i] - center);
        // y is flipped because rows count downwards; z stays unscaled, as it serves just to order
        // depths.
        screen[i] = {static_cast<float>(width_) * 0.5f + v.x * scale,
                     static_cast<float>(height_) * 0.5f - v.y * scale, v.z};
    }
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        std::uint32_t ia = triangles[t], ib = triangles[t + 1], ic = triangles[t + 2];
        Vector3 n = normals.empty()
                        ? Vector3::Cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia])
                              .Normalized()
                        : normals[ia];
        Vector3 viewNormal = view * n;
        if (viewNormal.z >= 0.f) {
            continue;  // faces away from the viewer
        }
        Color base = colors.empty() ? Color::White() : colors[ia];
        // From 0.42 in shade to 1.07 facing the sun, hence the clamp to 1 below.
        float light = 0.42f + 0.65f * std::max(0.f, Vector3::Dot(n, sun));
        Color shaded(std::min(1.f, base.r * light), std::min(1.f, base.g * light),
                     std::min(1.f, base.b * light), 1.f);
        Vector3 a = screen[ia], b = screen[ib], c = screen[ic];
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        // Seen edge-on the triangle covers nothing, and the weights below would divide by almost
        // zero.
        if (std::abs(area) < 1e-9f) {
            continue;
        }
        int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight is the share of the area opposite its corner; dividing by the signed
                // area makes the inside positive for either winding. With corners (0, 0), (4, 0),
                // (0, 4) the area is 16, and pixel (0, 0), sampled at (0.5, 0.5), gets 0.75, 0.125
                // and 0.125.
                float w0 = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                float w1 = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                float w2 = 1.f - w0 - w1;
                if (w0 < 0.f || w1 < 0.f || w2 < 0.f) {
                    continue;
                }
                float z = a.z * w0 + b.z * w1 + c.z * w2;
                std::size_t index = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                                    static_cast<std::size_t>(x);
                // Smaller z is nearer, and on a tie the earlier triangle stays.
                if (z < depth_[index]) {
                    depth_[index] = z;
                    // Translucent colours (clouds) blend over what is behind them.
                    pixels_[index] = Color::Lerp(pixels_[index], shaded, base.a);
                }
            }
        }
    }
}

double ModelPreview::Coverage() const {
    std::size_t covered = 0;
    for (float d : depth_) {
        covered += std::isfinite(d) ? 1 : 0;
    }
    return static_cast<double>(covered) / static_cast<double>(depth_.size());
}

Color ModelPreview::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        throw std::out_of_range("pixel outside the preview");
    }
    return pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)];
}

bool ModelPreview::WritePpm(const std::filesystem::path& path) const {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        return false;
    }
    out << "P6\n" << width_ << ' ' << height_ << "\n255\n";
    for (const Color& c : pixels_) {
        for (float channel : {c.r, c.g, c.b}) {
            // Rounds to the nearest byte: 0.5 gives 127.5 and so 128.
            out.put(static_cast<char>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)));
        }
    }
    return static_cast<bool>(out);
}

}  // namespace aero
