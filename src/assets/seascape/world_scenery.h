#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/vector3.h"

namespace aero {

/// Islets, sandbars, rocks and whitecaps scattered over the whole ocean sphere, so that the run
/// always shows place and motion under the follow camera. The scatter comes from its own generator
/// and seed, never from the game's Random, so that building it does not shift the game's draws.
///
/// The sphere is cut into cube-face tiles (equal-angle, kTilesPerFaceEdge² per face); each tile is
/// one patch: one mesh, one scene object, so that the renderer culls patch by patch.
class WorldScenery {
  public:
    enum class Kind { Island, Sandbar, Rock, Whitecap };

    struct Feature {
        Kind kind = Kind::Whitecap;
        /// On the sea surface (radius kRadius), in world space.
        Vector3 position;
        /// Radius of about what it covers on the sea, reef or foam included.
        float footprint = 0.f;
        /// Degrees about the local up; whitecaps point downwind.
        float heading = 0.f;
        /// Seeds the outline, so a patch rebuilds the same shapes.
        std::uint32_t shape = 0;
    };

    /// The sea's radius: the world the planes fly over.
    static constexpr float kRadius = 400.f;
    static constexpr int kTilesPerFaceEdge = 10;
    static constexpr int kPatchCount = 6 * kTilesPerFaceEdge * kTilesPerFaceEdge;
    static constexpr std::uint64_t kSeed = 0x5ea5ce7e5ca77e12ull;

    /// "scenery_patch_017": the model name of patch `index`.
    static std::string PatchName(int index);
    /// Where the patch's object sits (its tile's centre on the sea); its mesh is relative to it.
    static Vector3 PatchCenter(int index);
    /// The features of one patch; the same for the same seed and index.
    static std::vector<Feature> PatchFeatures(int index, std::uint64_t seed = kSeed);
    /// Every patch's features in patch order.
    static std::vector<Feature> Scatter(std::uint64_t seed = kSeed);
};

}  // namespace aero
