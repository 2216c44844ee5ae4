/*
 * Assembles the three pickups from simple solids, each function filling a new builder and
 * returning it by value. They are modelled around the origin with y as the thickness, so the x-z
 * outline is what shows from above.
 */
#include "assets/models/pickup_meshes.h"

#include <cmath>

#include "assets/models/model_palette.h"
#include "engine/math/mathf.h"

namespace aero {

using detail::ModelPalette;

MeshBuilder PickupMeshes::Coin() {
    MeshBuilder b;
    // The disc's top is at 0.12 and the centre piece starts at 0.1, so the two overlap instead of
    // leaving a gap.
    b.AddCylinder({0.f, -0.12f, 0.f}, {0.f, 0.12f, 0.f}, 1.f, 1.f, 14, ModelPalette::kGold);
    // A raised, paler centre gives the face a rim that catches the light.
    b.AddCylinder({0.f, 0.1f, 0.f}, {0.f, 0.18f, 0.f}, 0.68f, 0.6f, 10, ModelPalette::kPaleGold);
    return b;
}

MeshBuilder PickupMeshes::Heart() {
    // The classic heart curve, its point towards -z.
    std::vector<Vector2> outline;
    constexpr int kPoints = 20;
    for (int i = 0; i < kPoints; ++i) {
        float t = static_cast<float>(i) / kPoints * 2.f * Mathf::PI;
        float x = 16.f * std::pow(std::sin(t), 3.f);
        float y = 13.f * std::cos(t) - 5.f * std::cos(2.f * t) - 2.f * std::cos(3.f * t) -
                  std::cos(4.f * t);
        // x runs within ±16 and becomes ±1. At i = 10, t is pi and y is -17, so the point lands at
        // (-17 + 2) / 16 = -0.94.
        outline.push_back(Vector2(x, y + 2.f) * (1.f / 16.f));
    }
    MeshBuilder b;
    b.AddLoft(outline, -0.15f, 0.15f, 0.8f, {0.f, 0.1f}, ModelPalette::kHeartRed,
              {1.f, 0.3f, 0.38f}, ModelPalette::kHeartRed);
    return b;
}

MeshBuilder PickupMeshes::Gem() {
    MeshBuilder b;
    constexpr Color kCyan{0.25f, 0.9f, 1.f};
    constexpr Color kViolet{0.6f, 0.3f, 1.f};
    // Must stay even: the facets alternate in colour around the ring, and an odd count would put
    // two cyan ones side by side at the seam.
    constexpr int kSides = 8;
    const Vector3 top(0.f, 0.45f, 0.f);
    const Vector3 bottom(0.f, -0.9f, 0.f);
    for (int i = 0; i < kSides; ++i) {
        float t0 = static_cast<float>(i) / kSides * 2.f * Mathf::PI;
        float t1 = static_cast<float>(i + 1) / kSides * 2.f * Mathf::PI;
        Vector3 g0(std::cos(t0) * 0.8f, 0.f, std::sin(t0) * 0.8f);
        Vector3 g1(std::cos(t1) * 0.8f, 0.f, std::sin(t1) * 0.8f);
        Vector3 c0(std::cos(t0) * 0.45f, 0.45f, std::sin(t0) * 0.45f);
        Vector3 c1(std::cos(t1) * 0.45f, 0.45f, std::sin(t1) * 0.45f);
        Color facet = i % 2 == 0 ? kCyan : kViolet;
        Vector3 side = (g0 + g1).Normalized();
        b.AddFacing(g0, c0, c1, side, facet);
        b.AddFacing(g0, c1, g1, side, facet);
        b.AddFacing(g0, g1, bottom, side, i % 2 == 0 ? kViolet : kCyan);
        b.AddFacing(top, c1, c0, Vector3::Up(), Color::Lerp(kCyan, ModelPalette::kWhite, 0.4f));
    }
    return b;
}

}  // namespace aero
