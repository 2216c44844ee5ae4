/*
 * Compile-time RGB constants that the mesh builders name instead of writing numbers in place, so
 * changing one here recolours each model that uses it; kGlass, for one, tints the canopies of all
 * six player planes.
 */
#pragma once

#include "engine/math/color.h"

namespace aero::detail {

/// The shared colours of the procedural models, so friend and foe stay apart in one place.
struct ModelPalette {
    static constexpr Color kGlass{0.16f, 0.32f, 0.55f};
    static constexpr Color kWhite{0.95f, 0.95f, 0.92f};
    static constexpr Color kCharcoal{0.16f, 0.16f, 0.18f};
    static constexpr Color kDarkRed{0.55f, 0.06f, 0.07f};
    static constexpr Color kEnemyGlow{1.f, 0.22f, 0.1f};
    static constexpr Color kSteel{0.55f, 0.57f, 0.6f};
    static constexpr Color kBlade{0.2f, 0.2f, 0.22f};
    static constexpr Color kGold{1.f, 0.78f, 0.12f};
    // Raised centre of the coin, paler than the kGold disc around it so that the two steps stay
    // distinct.
    static constexpr Color kPaleGold{1.f, 0.9f, 0.45f};
    static constexpr Color kHeartRed{0.92f, 0.1f, 0.2f};
    static constexpr Color kSand{0.93f, 0.84f, 0.6f};
    static constexpr Color kGrass{0.36f, 0.7f, 0.28f};
    static constexpr Color kDarkGrass{0.24f, 0.55f, 0.22f};
    static constexpr Color kRock{0.55f, 0.55f, 0.55f};
    static constexpr Color kDeepTeal{0.02f, 0.3f, 0.38f};
    static constexpr Color kTurquoise{0.1f, 0.7f, 0.72f};
};

}  // namespace aero::detail
