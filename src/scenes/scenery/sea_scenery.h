#pragma once

#include <cstdint>

#include "assets/seascape/cloud_shadows.h"
#include "assets/seascape/world_scenery.h"

namespace aero {

/// Creates, in the active scene, one object per patch named PatchName(i) at PatchCenter(i); the
/// renderer finds their meshes in ModelLibrary by name; then the drifting cloud shadows
/// (BuildCloudShadows).
void BuildWorldScenery();

/// Creates, in the active scene, a "CloudShadows" root with one drawn child per shadow at rest and
/// a CloudShadowDrift that moves them on the game clock.
void BuildCloudShadows(std::uint64_t seed = CloudShadows::kSeed);

}  // namespace aero
