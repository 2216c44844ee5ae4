#pragma once

#include "assets/models/mesh_builder.h"

namespace aero {

/// The pickups, lying flat (face up) so that the top-down run camera sees them whole; about
/// 2 units across, inside the pickup trigger.
class PickupMeshes {
  public:
    static MeshBuilder Coin();
    static MeshBuilder Heart();
    static MeshBuilder Gem();
};

}  // namespace aero
