#include "assets/models/world_meshes.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "assets/models/model_palette.h"
#include "engine/math/mathf.h"

namespace aero {
namespace {

using detail::ModelPalette;

// Low-frequency waves over the sphere's directions: patches, not noise, so that the ground shows
// motion under the camera without flickering facet by facet.
// Neighbouring facets differ only a little, and at random, so that the sea reads as cut facets
// and not as tiles with seams; a broad swell of colour keeps the whole from looking flat.
Color OceanShade(Vector3 d, Color) {
    const float swell =
        0.06f * std::sin(d.x * 5.f + d.z * 3.f) + 0.05f * std::sin(d.y * 7.f - d.x * 4.f);
    const float grain = std::sin(d.x * 1731.f + d.y * 3197.f + d.z * 2477.f) * 43758.547f;
    const float facet = (grain - std::floor(grain) - 0.5f) * 0.1f;
    return Color::Lerp(ModelPalette::kDeepTeal, ModelPalette::kTurquoise, 0.55f + swell + facet);
}

// Moves each corner sideways by up to a third of a facet, by a smooth field whose phase turns
// several times from one corner to the next: the facets' edges no longer line up into straight
// lines across the screen, and a corner two faces share stays shared.
Vector3 OceanWarp(Vector3 d) {
    constexpr float kReach = 0.016f;
    const Vector3 push(std::sin(d.y * 97.f + d.z * 41.f), std::sin(d.z * 89.f + d.x * 53.f),
                       std::sin(d.x * 83.f + d.y * 61.f));
    const Vector3 sideways = push - d * Vector3::Dot(push, d);
    return (d + sideways * kReach).Normalized();
}

Color CloudShade(Vector3 d, Color base) {
    // Undersides a touch cooler and darker: the sun is above.
    Color under(0.78f, 0.82f, 0.9f, base.a);
    return Color::Lerp(under, base, 0.5f + 0.5f * d.y);
}

Color StormShade(Vector3 d, Color base) {
    Color under(0.35f, 0.1f, 0.16f, base.a);
    return Color::Lerp(under, base, 0.5f + 0.5f * d.y);
}

std::vector<Vector2> IslandOutline(WorldMeshes::IslandShape shape) {
    constexpr int kCorners = 14;
    std::vector<Vector2> outline;
    for (int i = 0; i < kCorners; ++i) {
        float t = static_cast<float>(i) / kCorners * 2.f * Mathf::PI;
        float r = 5.f * (1.f + 0.08f * std::sin(3.f * t + 0.7f) + 0.06f * std::sin(5.f * t));
        Vector2 stretch(1.f, 1.f);
        switch (shape) {
            case WorldMeshes::IslandShape::Round:
                break;
            case WorldMeshes::IslandShape::Long:
                stretch = {1.8f, 0.7f};
                break;
            case WorldMeshes::IslandShape::Twin:
                r *= 1.f + 0.35f * std::cos(2.f * t);
                stretch = {1.2f, 0.8f};
                break;
            case WorldMeshes::IslandShape::Rocky:
                r *= 0.6f + 0.1f * std::sin(7.f * t);
                break;
        }
        outline.push_back({std::cos(t) * r * stretch.x, std::sin(t) * r * stretch.y});
    }
    return outline;
}

}  // namespace

MeshBuilder WorldMeshes::Ocean(float radius, int frequency) {
    if (radius <= 0.f) {
        throw std::invalid_argument("the ocean needs a positive radius");
    }
    MeshBuilder b;
    b.AddIcosphere(Vector3::Zero(), Vector3::One() * radius, frequency, ModelPalette::kDeepTeal,
                   OceanShade, OceanWarp);
    return b;
}

MeshBuilder WorldMeshes::FieldSea(float radius) {
    if (radius <= 0.f) {
        throw std::invalid_argument("the field's sea needs a positive radius");
    }
    // Rings of corners, ring k holding 6k of them, each pushed in or out a little so that no
    // edges line up. Only along the radius: the rings keep their order round, so no facet folds.
    constexpr int kRings = 14;
    const float step = radius / kRings;
    std::vector<std::vector<Vector3>> rings(kRings + 1);
    rings[0] = {Vector3::Zero()};
    for (int k = 1; k <= kRings; ++k) {
        const int count = 6 * k;
        const float nudge = k < kRings ? 0.35f : 0.f;
        for (int i = 0; i < count; ++i) {
            const float a = static_cast<float>(i) / static_cast<float>(count) * 2.f * Mathf::PI;
            const float r =
                step * (static_cast<float>(k) + nudge * std::sin(static_cast<float>(i) * 4.1414f +
                                                                 static_cast<float>(k) * 9.17f));
            rings[static_cast<std::size_t>(k)].push_back({std::sin(a) * r, 0.f, std::cos(a) * r});
        }
    }
    MeshBuilder b;
    const auto facet = [&b, radius](Vector3 p, Vector3 q, Vector3 r) {
        // The sphere's shading, fed the facet's place on the disc instead of a direction.
        const Vector3 at = (p + q + r) * (1.f / (3.f * radius));
        b.AddFacing(p, q, r, Vector3::Up(),
                    OceanShade({at.x, 0.3f, at.z}, ModelPalette::kDeepTeal));
    };
    for (int k = 1; k <= kRings; ++k) {
        const auto& inner = rings[static_cast<std::size_t>(k - 1)];
        const auto& outer = rings[static_cast<std::size_t>(k)];
        const std::size_t m = inner.size();
        const std::size_t n = outer.size();
        // Walk both rings round together, each step moving on whichever corner lags behind.
        std::size_t i = 0;
        std::size_t o = 0;
        while (i < m || o < n) {
            const bool innerNext = o == n || (i < m && m > 1 && (i + 1) * n < (o + 1) * m);
            if (innerNext) {
                facet(inner[i % m], inner[(i + 1) % m], outer[o % n]);
                ++i;
            } else {
                facet(inner[i % m], outer[o % n], outer[(o + 1) % n]);
                ++o;
            }
            if (m == 1 && o == n) {
                break;
            }
        }
    }
    // The rim and the underside close the slab.
    const auto& rim = rings[kRings];
    const Vector3 below(0.f, -1.f, 0.f);
    for (std::size_t i = 0; i < rim.size(); ++i) {
        const Vector3 a = rim[i];
        const Vector3 c = rim[(i + 1) % rim.size()];
        const Vector3 outward = (a + c).Normalized();
        b.AddFacing(a, c, c + below, outward, ModelPalette::kDeepTeal);
        b.AddFacing(a, c + below, a + below, outward, ModelPalette::kDeepTeal);
        b.AddFacing(below, a + below, c + below, below, ModelPalette::kDeepTeal);
    }
    return b;
}

MeshBuilder WorldMeshes::Island(IslandShape shape) {
    std::vector<Vector2> outline = IslandOutline(shape);
    MeshBuilder b;
    b.AddLoft(outline, -0.6f, 0.3f, 0.85f, {0.f, 0.f}, ModelPalette::kSand, ModelPalette::kSand,
              ModelPalette::kSand);
    if (shape == IslandShape::Rocky) {
        b.AddLoft(ScaledOutline(outline, 0.7f), 0.25f, 0.8f, 0.75f, {0.f, 0.f}, ModelPalette::kRock,
                  ModelPalette::kRock, ModelPalette::kRock);
        b.AddCylinder({0.6f, 0.7f, 0.3f}, {0.4f, 2.2f, 0.2f}, 1.1f, 0.15f, 5, ModelPalette::kRock);
        b.AddCylinder({-0.9f, 0.7f, -0.4f}, {-0.8f, 1.6f, -0.5f}, 0.8f, 0.1f, 5,
                      Color(0.47f, 0.47f, 0.5f));
        return b;
    }
    b.AddLoft(ScaledOutline(outline, 0.78f), 0.25f, 0.9f, 0.8f, {0.f, 0.f},
              ModelPalette::kDarkGrass, ModelPalette::kGrass, ModelPalette::kGrass);
    switch (shape) {
        case IslandShape::Round:
            b.AddCylinder({0.5f, 0.8f, 0.3f}, {0.3f, 1.8f, 0.1f}, 1.4f, 0.2f, 6,
                          ModelPalette::kRock);
            break;
        case IslandShape::Long:
            b.AddCylinder({-3.5f, 0.8f, 0.f}, {-3.2f, 1.6f, 0.2f}, 1.1f, 0.2f, 5,
                          ModelPalette::kRock);
            b.AddIcosphere({3.f, 1.f, 0.3f}, {1.f, 0.6f, 0.9f}, 1, ModelPalette::kDarkGrass);
            break;
        case IslandShape::Twin:
            for (float x : {-3.f, 3.f}) {
                b.AddCylinder({x, 0.8f, 0.f}, {x * 0.95f, 1.7f, 0.1f}, 1.2f, 0.2f, 5,
                              ModelPalette::kRock);
            }
            break;
        case IslandShape::Rocky:
            break;
    }
    return b;
}

MeshBuilder WorldMeshes::Cloud(int variant) {
    if (variant < 0 || variant > 1) {
        throw std::invalid_argument("cloud variants are 0 and 1");
    }
    const Color white = ModelPalette::kWhite.WithAlpha(0.85f);
    MeshBuilder b;
    b.AddIcosphere({0.f, 0.f, 0.f}, {2.6f, 1.6f, 2.2f}, 2, white, CloudShade);
    if (variant == 0) {
        b.AddIcosphere({2.4f, -0.3f, 0.3f}, {1.7f, 1.1f, 1.5f}, 1, white, CloudShade);
        b.AddIcosphere({-2.3f, -0.4f, -0.2f}, {1.8f, 1.0f, 1.6f}, 1, white, CloudShade);
        b.AddIcosphere({0.5f, 0.9f, 0.6f}, {1.4f, 1.1f, 1.3f}, 1, white, CloudShade);
    } else {
        for (float x : {-3.8f, -2.f, 2.f, 3.8f}) {
            b.AddIcosphere({x, -0.4f, 0.3f * x}, {1.6f, 0.9f, 1.4f}, 1, white, CloudShade);
        }
    }
    return b;
}

MeshBuilder WorldMeshes::DangerCloud() {
    const Color storm(0.3f, 0.26f, 0.34f, 0.85f);
    MeshBuilder b;
    b.AddIcosphere({0.f, 0.f, 0.f}, {3.2f, 1.8f, 2.8f}, 2, storm, StormShade);
    for (float x : {-3.f, 3.f}) {
        b.AddIcosphere({x, -0.3f, 0.4f}, {2.f, 1.2f, 1.8f}, 1, storm, StormShade);
    }
    for (float z : {-2.6f, 2.6f}) {
        b.AddIcosphere({0.4f, -0.2f, z}, {1.8f, 1.1f, 1.6f}, 1, storm, StormShade);
    }
    return b;
}

MeshBuilder WorldMeshes::LauncherBase() {
    MeshBuilder b;
    b.AddCylinder({0.f, 0.f, 0.f}, {0.f, 1.1f, 0.f}, 1.7f, 1.25f, 6, ModelPalette::kCharcoal);
    b.AddCylinder({0.f, 0.55f, 0.f}, {0.f, 0.85f, 0.f}, 1.52f, 1.42f, 6, ModelPalette::kDarkRed);
    b.AddCylinder({0.f, 1.05f, 0.f}, {0.f, 1.5f, 0.f}, 0.85f, 0.75f, 8, ModelPalette::kSteel);
    return b;
}

MeshBuilder WorldMeshes::LauncherTurret() {
    MeshBuilder b;
    b.AddBox({0.f, 0.3f, 0.f}, {1.3f, 0.6f, 1.3f}, ModelPalette::kDarkRed);
    for (float x : {-0.28f, 0.28f}) {
        b.AddCylinder({x, 0.3f, -0.7f}, {x, 0.3f, 2.f}, 0.2f, 0.2f, 6, ModelPalette::kCharcoal);
    }
    b.AddBox({0.f, 0.64f, -0.1f}, {0.5f, 0.1f, 0.6f}, ModelPalette::kEnemyGlow);
    return b;
}

MeshBuilder WorldMeshes::LockOnReticle() {
    // Yellow-white over a dark rim: it stands out on a red enemy and on the bright sea alike.
    const Color bright(1.f, 0.93f, 0.35f);
    const Color rim = ModelPalette::kCharcoal;
    MeshBuilder b;
    b.AddRing(2.05f, 2.7f, 0.06f, 20, rim);
    b.AddRing(2.2f, 2.55f, 0.14f, 20, bright);
    for (int i = 0; i < 4; ++i) {
        MeshBuilder tick;
        tick.AddCylinder({0.f, 0.08f, 2.4f}, {0.f, 0.08f, 1.3f}, 0.3f, 0.f, 3, bright);
        MeshPlacement place;
        place.rotation = Quaternion::AngleAxis(90.f * static_cast<float>(i) + 45.f, Vector3::Up());
        b.Merge(tick, place);
    }
    return b;
}

MeshBuilder WorldMeshes::RadarPulseRing() {
    MeshBuilder b;
    b.AddRing(0.94f, 1.f, 0.02f, 48, Color(0.4f, 0.95f, 1.f, 0.7f));
    return b;
}

}  // namespace aero
