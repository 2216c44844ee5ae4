#pragma once

#include "assets/models/mesh_builder.h"

namespace aero {

/// The enemy planes in dark red and charcoal, in the same frames as PlaneMeshes. The boss model
/// node is scaled up by its template; its mesh is heavier in shape, not in size.
class EnemyMeshes {
  public:
    static MeshBuilder FighterBody();
    static MeshBuilder FighterPropeller();
    static MeshBuilder BossBody();
    static MeshBuilder BossPropeller();
};

}  // namespace aero
