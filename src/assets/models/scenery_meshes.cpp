#include "assets/models/scenery_meshes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/models/model_palette.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"

namespace aero {
namespace {

using detail::ModelPalette;
using Feature = WorldScenery::Feature;
using Kind = WorldScenery::Kind;

constexpr Color kReefDeep{0.12f, 0.58f, 0.66f};
constexpr Color kShallows{0.42f, 0.86f, 0.80f};
constexpr Color kFoam{0.86f, 0.95f, 0.97f};
// A little of the sea in it, so foam reads as foam and not as something flying.
// A little lighter than the sea, so foam reads as texture rather than as objects on it.
constexpr Color kWhitecap{0.64f, 0.9f, 0.91f};
constexpr Color kDarkRock{0.4f, 0.41f, 0.45f};
constexpr Color kWetSand{0.82f, 0.76f, 0.56f};
constexpr Color kCloudShadow{0.02f, 0.13f, 0.22f};
/// Just clear of the ocean's facets, which lie on or inside the sphere.
constexpr float kSeaLevel = 0.15f;

/// Shape noise from the feature's own seed (a small LCG; no state shared with anything).
class ShapeNoise {
  public:
    explicit ShapeNoise(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Range(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
    }

  private:
    std::uint32_t state_;
};

/// A tangent frame at a feature, bending local (x, z, height) onto the sphere.
class SurfaceFrame {
  public:
    SurfaceFrame(const Feature& feature, Vector3 origin) : origin_(origin) {
        up_ = feature.position.Normalized();
        Vector3 reference = std::abs(up_.y) > 0.9f ? Vector3::Right() : Vector3::Up();
        Vector3 east = Vector3::Cross(reference, up_).Normalized();
        Vector3 north = Vector3::Cross(up_, east);
        const float h = feature.heading * Mathf::Deg2Rad;
        x_ = east * std::cos(h) + north * std::sin(h);
        z_ = Vector3::Cross(up_, x_);
        center_ = up_ * WorldScenery::kRadius;
    }

    Vector3 At(Vector2 xz, float height) const {
        return (center_ + x_ * xz.x + z_ * xz.y).Normalized() * (WorldScenery::kRadius + height) -
               origin_;
    }
    Vector3 Up() const { return up_; }

  private:
    Vector3 origin_;
    Vector3 up_;
    Vector3 x_;
    Vector3 z_;
    Vector3 center_;
};

/// A star-shaped outline: `corners` radii around the centre, scaled per axis.
std::vector<Vector2> Outline(ShapeNoise& noise, int corners, float radius, Vector2 stretch,
                             float roughness) {
    std::vector<Vector2> out;
    const float phase = noise.Range(0.f, 2.f * Mathf::PI);
    for (int i = 0; i < corners; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(corners) * 2.f * Mathf::PI;
        float r = radius * noise.Range(1.f - roughness, 1.f + roughness) *
                  (1.f + 0.08f * std::sin(2.f * t + phase));
        out.push_back({std::cos(t) * r * stretch.x, std::sin(t) * r * stretch.y});
    }
    return out;
}

/// Builds one low mound: rings from the outermost (on the sea) inwards and upwards and a peak over
/// the innermost. It has no underside: nothing sees one from above the sea, and from the menu near
/// the planet's centre, where the sea is culled as a back face, undersides would speckle the sky.
class Mound {
  public:
    Mound(MeshBuilder& builder, const SurfaceFrame& frame) : b_(builder), frame_(frame) {}

    void Ring(const std::vector<Vector2>& outline, float height, Color bandColor) {
        std::vector<Vector3> ring;
        for (Vector2 p : outline) {
            ring.push_back(frame_.At(p, height));
        }
        if (!rings_.empty()) {
            const std::vector<Vector3>& outer = rings_.back();
            for (std::size_t i = 0; i < ring.size(); ++i) {
                std::size_t k = (i + 1) % ring.size();
                Up(outer[i], outer[k], ring[k], bandColor);
                Up(outer[i], ring[k], ring[i], bandColor);
            }
        }
        rings_.push_back(std::move(ring));
    }

    void Peak(Vector2 at, float height, Color color) {
        Vector3 top = frame_.At(at, height);
        const std::vector<Vector3>& ring = rings_.back();
        for (std::size_t i = 0; i < ring.size(); ++i) {
            Up(ring[i], ring[(i + 1) % ring.size()], top, color);
        }
    }

  private:
    void Up(Vector3 a, Vector3 b, Vector3 c, Color color) {
        b_.AddFacing(a, b, c, frame_.Up(), color);
    }
    MeshBuilder& b_;
    const SurfaceFrame& frame_;
    std::vector<std::vector<Vector3>> rings_;
};

void AddIsland(MeshBuilder& b, const Feature& f, Vector3 origin) {
    ShapeNoise noise(f.shape);
    SurfaceFrame frame(f, origin);
    const float sand = f.footprint / 1.55f;
    std::vector<Vector2> beach = Outline(noise, 8, sand, {1.f, noise.Range(0.7f, 1.f)}, 0.12f);
    Mound m(b, frame);
    m.Ring(ScaledOutline(beach, 1.55f), kSeaLevel, kReefDeep);
    m.Ring(ScaledOutline(beach, 1.25f), kSeaLevel + 0.04f, kReefDeep);
    m.Ring(beach, kSeaLevel + 0.08f, kShallows);
    m.Ring(ScaledOutline(beach, 0.72f), 0.55f, ModelPalette::kSand);
    const Vector2 hill{noise.Range(-0.2f, 0.2f) * sand, noise.Range(-0.2f, 0.2f) * sand};
    const bool rocky = noise.Range(0.f, 1.f) < 0.25f;
    m.Peak(hill, noise.Range(1.2f, 2.2f), rocky ? ModelPalette::kRock : ModelPalette::kGrass);
}

void AddSandbar(MeshBuilder& b, const Feature& f, Vector3 origin) {
    ShapeNoise noise(f.shape);
    SurfaceFrame frame(f, origin);
    const float length = f.footprint / 1.4f;
    std::vector<Vector2> bar = Outline(noise, 8, length, {1.f, noise.Range(0.25f, 0.4f)}, 0.1f);
    Mound m(b, frame);
    m.Ring(ScaledOutline(bar, 1.4f), kSeaLevel, kReefDeep);
    m.Ring(bar, kSeaLevel + 0.06f, kShallows);
    m.Ring(ScaledOutline(bar, 0.75f), 0.28f, kWetSand);
    m.Peak({noise.Range(-0.3f, 0.3f) * length, 0.f}, 0.42f, ModelPalette::kSand);
}

void AddRock(MeshBuilder& b, const Feature& f, Vector3 origin) {
    ShapeNoise noise(f.shape);
    SurfaceFrame frame(f, origin);
    const float rock = f.footprint / 1.6f;
    std::vector<Vector2> base = Outline(noise, 5, rock, {1.f, 1.f}, 0.1f);
    Mound m(b, frame);
    m.Ring(ScaledOutline(base, 1.6f), kSeaLevel, kFoam);
    m.Ring(base, kSeaLevel + 0.05f, kFoam);
    const bool dark = noise.Range(0.f, 1.f) < 0.5f;
    m.Peak({noise.Range(-0.2f, 0.2f) * rock, 0.f}, noise.Range(0.8f, 1.8f) * rock + 0.3f,
           dark ? kDarkRock : ModelPalette::kRock);
}

/// A thin curl of foam along a wave's crest, across the wind (the x of its frame), bowed a little
/// downwind and barely raised: a streak on the water, not an arrow.
void AddWhitecap(MeshBuilder& b, const Feature& f, Vector3 origin) {
    ShapeNoise noise(f.shape);
    SurfaceFrame frame(f, origin);
    const float l = f.footprint;
    const float w = l * noise.Range(0.8f, 1.2f);
    const float bow = noise.Range(0.1f, 0.2f) * l;
    Mound m(b, frame);
    m.Ring({{bow + 0.1f * l, 0.f}, {0.f, w}, {bow - 0.06f * l, 0.f}, {0.f, -w}}, kSeaLevel,
           kWhitecap);
    m.Peak({bow, 0.f}, kSeaLevel + 0.02f, kWhitecap);
}

/// Radius of a union of discs that all hold the origin, so it is star-shaped about it.
struct Lump {
    Vector2 center;
    float radius;

    float Reach(Vector2 direction) const {
        const float along = center.x * direction.x + center.y * direction.y;
        const float off = center.x * center.x + center.y * center.y - along * along;
        return along + std::sqrt(std::max(0.f, radius * radius - off));
    }
};

}  // namespace

MeshBuilder SceneryMeshes::Patch(const std::vector<WorldScenery::Feature>& features,
                                 Vector3 origin) {
    MeshBuilder b;
    for (const Feature& f : features) {
        switch (f.kind) {
            case Kind::Island:
                AddIsland(b, f, origin);
                break;
            case Kind::Sandbar:
                AddSandbar(b, f, origin);
                break;
            case Kind::Rock:
                AddRock(b, f, origin);
                break;
            case Kind::Whitecap:
                AddWhitecap(b, f, origin);
                break;
        }
    }
    return b;
}

MeshBuilder SceneryMeshes::Patch(int index) {
    return Patch(WorldScenery::PatchFeatures(index), WorldScenery::PatchCenter(index));
}

std::shared_ptr<Mesh> SceneryMeshes::CloudShadow(const CloudShadows::Shadow& shadow) {
    constexpr int kSides = 28;
    // Fraction of the outline and opacity, inside out: a flat core, then a soft falloff.
    constexpr std::array<std::array<float, 2>, 4> kRings = {
        {{0.55f, 1.f}, {0.76f, 0.75f}, {0.9f, 0.35f}, {1.f, 0.f}}};
    ShapeNoise noise(shadow.shape);
    std::vector<Lump> lumps = {{{0.f, 0.f}, noise.Range(0.5f, 0.65f)}};
    const int extra = 2 + static_cast<int>(noise.Range(0.f, 2.99f));
    for (int i = 0; i < extra; ++i) {
        const float angle = noise.Range(0.f, 2.f * Mathf::PI);
        const float distance = noise.Range(0.2f, 0.5f);
        lumps.push_back({{std::cos(angle) * distance, std::sin(angle) * distance},
                         std::max(noise.Range(0.35f, 0.6f), distance + 0.1f)});
    }
    // Longer downwind, as a cloud is drawn out by the wind that carries it.
    const float stretch = noise.Range(1.f, 1.35f);
    std::vector<Vector2> outline;
    float extent = 0.f;
    for (int i = 0; i < kSides; ++i) {
        const float t = static_cast<float>(i) / kSides * 2.f * Mathf::PI;
        const Vector2 direction{std::cos(t), std::sin(t)};
        float reach = 0.f;
        for (const Lump& lump : lumps) {
            reach = std::max(reach, lump.Reach(direction));
        }
        outline.push_back({direction.x * reach * stretch, direction.y * reach});
        extent = std::max(extent, outline.back().Magnitude());
    }
    const float sphere = WorldScenery::kRadius + shadow.height;
    const Vector3 top{0.f, sphere, 0.f};
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    auto add = [&](Vector2 p, float opacity) {
        vertices.push_back(Vector3(p.x, sphere, p.y).Normalized() * sphere - top);
        colors.push_back(kCloudShadow.WithAlpha(shadow.alpha * opacity));
    };
    add({0.f, 0.f}, 1.f);
    const float scale = 0.5f * shadow.diameter / extent;
    for (const auto& [fraction, opacity] : kRings) {
        for (Vector2 p : outline) {
            add(p * (scale * fraction), opacity);
        }
    }
    std::vector<std::uint32_t> triangles;
    // Wound clockwise seen from above, whichever way the outline runs.
    auto face = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vector3 n = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        triangles.insert(triangles.end(), {a, n.y > 0.f ? b : c, n.y > 0.f ? c : b});
    };
    auto ringVertex = [](std::size_t ring, int side) {
        return static_cast<std::uint32_t>(1 + ring * kSides +
                                          static_cast<std::size_t>(side % kSides));
    };
    for (int i = 0; i < kSides; ++i) {
        face(0, ringVertex(0, i), ringVertex(0, i + 1));
        for (std::size_t r = 1; r < kRings.size(); ++r) {
            face(ringVertex(r - 1, i), ringVertex(r, i), ringVertex(r, i + 1));
            face(ringVertex(r - 1, i), ringVertex(r, i + 1), ringVertex(r - 1, i + 1));
        }
    }
    std::vector<Vector3> normals;
    for (Vector3 v : vertices) {
        normals.push_back((v + top).Normalized());
    }
    auto mesh = std::make_shared<Mesh>("cloud_shadow");
    mesh->SetVertices(std::move(vertices));
    mesh->SetNormals(std::move(normals));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace aero
