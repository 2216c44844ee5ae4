#pragma once

#include "assets/models/mesh_builder.h"
#include "engine/math/color.h"

namespace aero {

/// Bullets and missiles, nose along +z, centred on their node.
class ProjectileMeshes {
  public:
    /// A stretched tracer bead about 1.2 long: a hot core colour over a long glowing tail.
    static MeshBuilder Bullet(Color core, Color tail);
    /// About 1.4 long with cross fins; `body` for the tube, `accent` for nose and fins.
    static MeshBuilder Missile(Color body, Color accent);
};

}  // namespace aero
