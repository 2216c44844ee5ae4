#pragma once

#include <array>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/physics/layer_mask.h"

namespace aero {

class GameEvents;
class Image;

/// A red glow along the screen's edge on the side a hit on the player came from, fading over
/// flashSeconds. The side is the one the hitting projectile flew in from (the nearest of
/// projectileMask round the plane when the hit is announced); failing one, the side of the nearest
/// enemy plane; failing that, every edge glows at half strength.
class HitFlash : public Behaviour {
  public:
    enum class Side { Left = 0, Right = 1, Bottom = 2, Top = 3 };

    GameEvents* gameEvents = nullptr;
    /// Indexed by Side: glows stretched along each edge, brightest at the edge.
    std::array<Ref<Image>, 4> edges;
    LayerMask projectileMask = LayerMask::Nothing();
    float searchRadius = 4.f;
    float flashSeconds = 0.6f;
    float peakAlpha = 0.85f;

    /// The edge a hit from screen direction `towardsSource` (from the plane, on the canvas)
    /// shows on: the axis the direction leans to most, horizontal on a tie.
    static Side SideFor(Vector2 towardsSource);

    void HandlePlayerDamage(int maxHealth, int currentHealth);
    /// The glow of `side` now, 0 to peakAlpha.
    float Glow(Side side) const { return _glow[static_cast<int>(side)]; }

  protected:
    void Start() override;
    void Update() override;
    void OnDisable() override;

  private:
    /// In the world, from the plane towards where the hit came from; none when nothing tells.
    std::optional<Vector3> SourceDirection(Vector3 player) const;
    void Apply();

    std::array<float, 4> _glow{};
};

}  // namespace aero
