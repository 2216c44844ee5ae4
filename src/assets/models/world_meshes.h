#pragma once

#include "assets/models/mesh_builder.h"

namespace aero {

/// Scenery, effects and the ground launcher. Flat things lie in the x-z plane, up +y.
class WorldMeshes {
  public:
    enum class IslandShape { Round, Long, Twin, Rocky };

    /// The ocean world sphere centred on the origin, seen from outside: 20·frequency² facets
    /// (frequency 15 is 4500) of irregular outline, each a slightly different teal.
    static MeshBuilder Ocean(float radius, int frequency = 15);
    /// About 10 units across (Long: 18), sand beach from y = -0.6 (under water) up to grass and
    /// rock, at most 1.8 tall.
    static MeshBuilder Island(IslandShape shape);
    /// A flat faceted disc of sea of `radius` about the origin, its top at y = 0 facing +y and a
    /// plain underside a unit below: the water the menu's island field stands in, inside the
    /// world sphere.
    static MeshBuilder FieldSea(float radius);
    /// Soft white puffs with a little transparency, about 8 units wide; variant 0 or 1.
    static MeshBuilder Cloud(int variant);
    /// A dark, bruised storm cloud about 10 units wide.
    static MeshBuilder DangerCloud();
    /// Sits on y = 0, 1.5 tall; the turret's node rests on its top.
    static MeshBuilder LauncherBase();
    /// Twin missile tubes along +z ending at the muzzle (0, 0.3, 2).
    static MeshBuilder LauncherTurret();
    /// A ring of radius 2.5 with four inward ticks, to spin about y.
    static MeshBuilder LockOnReticle();
    /// A thin ring of radius 1, to be scaled out to the radar's reach.
    static MeshBuilder RadarPulseRing();
};

}  // namespace aero
