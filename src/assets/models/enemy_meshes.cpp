/*
 * Assembles two enemy aircraft, a fighter and a heavier boss, from simple coloured solids. Each
 * call fills a fresh MeshBuilder with the default placement and returns it by value, so no state
 * is shared and the propeller comes separately from the body. Parts simply overlap: nothing is cut
 * away where solids meet.
 */
#include "assets/models/enemy_meshes.h"

#include "assets/models/model_palette.h"
#include "assets/models/plane_parts.h"

namespace aero {

using detail::ModelPalette;

// Forward-swept dark red wings on a charcoal body, with a red-lit canopy that reads as hostile.
MeshBuilder EnemyMeshes::FighterBody() {
    MeshBuilder b;
    detail::AddFuselage(b, {{-1.5f, 0.1f}, {-0.4f, 0.34f}, {0.9f, 0.36f}, {1.5f, 0.24f}},
                        ModelPalette::kCharcoal);
    detail::AddWing(b, 1.8f, -0.45f, 0.45f, 0.f, 0.6f, 0.f, 0.1f, ModelPalette::kDarkRed);
    // Half of 0.36 around 1.62 gives x from 1.44 to 1.8, so the outer face lines up with the 1.8
    // passed to AddWing.
    b.AddBox({1.62f, 0.f, 0.3f}, {0.36f, 0.14f, 0.64f}, ModelPalette::kCharcoal);
    b.AddBox({-1.62f, 0.f, 0.3f}, {0.36f, 0.14f, 0.64f}, ModelPalette::kCharcoal);
    detail::AddWing(b, 0.8f, -1.5f, -1.0f, -1.55f, -1.3f, 0.05f, 0.08f, ModelPalette::kDarkRed);
    detail::AddFin(b, 0.f, {{-1.5f, 0.f}, {-1.0f, 0.f}, {-1.4f, 0.7f}, {-1.6f, 0.7f}}, 0.08f,
                   ModelPalette::kDarkRed);
    detail::AddCanopy(b, {0.f, 0.32f, 0.2f}, {0.22f, 0.18f, 0.42f}, ModelPalette::kEnemyGlow);
    return b;
}

MeshBuilder EnemyMeshes::FighterPropeller() {
    return detail::MakePropeller(3, 0.62f, 0.14f, ModelPalette::kBlade, ModelPalette::kDarkRed);
}

// A twin-boom heavy: two charcoal booms, a broad red wing with a glowing core pod, spiked nose.
MeshBuilder EnemyMeshes::BossBody() {
    MeshBuilder b;
    detail::AddFuselage(b, {{-0.8f, 0.2f}, {-0.3f, 0.42f}, {0.9f, 0.45f}, {1.5f, 0.28f}},
                        ModelPalette::kCharcoal);
    for (float x : {-0.95f, 0.95f}) {
        // The boom ends and its glowing cone starts at z 0.9 with radius 0.26, so they meet
        // without a step; change both together.
        b.AddCylinder({x, 0.f, -1.55f}, {x, 0.f, 0.9f}, 0.22f, 0.26f, 6, ModelPalette::kCharcoal);
        b.AddCylinder({x, 0.f, 0.9f}, {x, 0.f, 1.35f}, 0.26f, 0.f, 6, ModelPalette::kEnemyGlow);
        detail::AddFin(b, x, {{-1.6f, 0.f}, {-1.05f, 0.f}, {-1.35f, 0.85f}, {-1.65f, 0.9f}}, 0.1f,
                       ModelPalette::kDarkRed);
    }
    detail::AddWing(b, 1.8f, -0.5f, 0.7f, -0.2f, 0.35f, 0.f, 0.16f, ModelPalette::kDarkRed);
    // At 2.3 wide this reaches x 1.15 either way, past the boom centres at 0.95, and so ties the
    // tails together.
    b.AddBox({0.f, 0.05f, -1.35f}, {2.3f, 0.08f, 0.35f}, ModelPalette::kDarkRed);
    for (float x : {-1.5f, 1.5f}) {
        b.AddBox({x, 0.f, 0.1f}, {0.55f, 0.2f, 0.5f}, ModelPalette::kCharcoal);
        // The spike starts on the box's front face, z 0.1 + 0.25 = 0.35.
        b.AddCylinder({x, 0.f, 0.35f}, {x, 0.f, 1.0f}, 0.07f, 0.f, 4, ModelPalette::kSteel);
    }
    b.AddIcosphere({0.f, 0.38f, 0.3f}, {0.3f, 0.24f, 0.5f}, 2, ModelPalette::kEnemyGlow);
    b.AddBox({0.f, 0.5f, -0.3f}, {0.06f, 0.3f, 0.6f}, ModelPalette::kDarkRed);
    return b;
}

MeshBuilder EnemyMeshes::BossPropeller() {
    return detail::MakePropeller(4, 0.7f, 0.16f, ModelPalette::kBlade, ModelPalette::kEnemyGlow);
}

}  // namespace aero
