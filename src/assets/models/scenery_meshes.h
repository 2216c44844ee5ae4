#pragma once

#include <memory>
#include <vector>

#include "assets/models/mesh_builder.h"
#include "assets/seascape/cloud_shadows.h"
#include "assets/seascape/world_scenery.h"

namespace aero {

/// The sea scenery of WorldScenery, merged patch by patch. Every feature is a low closed solid: a
/// flat underside on the sea and a raised top, lying on the sphere of WorldScenery::kRadius, so
/// nothing dips below the ocean surface (which hides it from a camera inside the sphere).
class SceneryMeshes {
  public:
    /// Vertices relative to `origin` (the patch object's position), on the sphere about the world
    /// origin from 0.15 to at most 2.2 above the sea.
    static MeshBuilder Patch(const std::vector<WorldScenery::Feature>& features, Vector3 origin);
    /// Patch(WorldScenery::PatchFeatures(index), WorldScenery::PatchCenter(index)).
    static MeshBuilder Patch(int index);

    /// A cloud's shadow: a flat rounded blob of a few lumps in the shadow's frame (local y up,
    /// origin at its centre), bent onto its sphere, opaque to shadow.alpha in the middle and
    /// fading to clear at the rim. Smoothly shaded per vertex, which the merged, flat-shaded
    /// builder cannot do; its faces look away from the planet only.
    static std::shared_ptr<Mesh> CloudShadow(const CloudShadows::Shadow& shadow);
};

}  // namespace aero
