#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "assets/seascape/world_scenery.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace aero {

/// Soft shadows of unseen clouds, lying just above the sea and drifting round one shared wind axis.
/// The layer is cut into latitude bands about that axis; a band turns as one piece, so its shadows
/// keep their spacing, and no shadow reaches out of its band, so two shadows never overlap (the
/// renderer blends only the nearest see-through surface, so an overlap would read as a hole).
/// The layout comes from its own generator and seed, never from the game's Random.
class CloudShadows {
  public:
    struct Shadow {
        /// The centre at rest, on the sphere of kRadius + height.
        Vector3 position;
        /// Local up along the radial, local x along the drift.
        Quaternion rotation;
        /// Across its widest, on the sea.
        float diameter = 0.f;
        /// Above the sea.
        float height = 0.f;
        /// Sea units per second, at the centre.
        float speed = 0.f;
        /// Degrees per second about WindAxis(); the same for every shadow of a band.
        float angularSpeed = 0.f;
        /// Core opacity; the outline fades from it to clear.
        float alpha = 0.f;
        /// Seeds the outline.
        std::uint32_t shape = 0;
    };

    static constexpr float kRadius = WorldScenery::kRadius;
    static constexpr std::uint64_t kSeed = 0xc10d5ad0ed1f7a11ull;

    /// "cloud_shadow_07": the object name of shadow `index`.
    static std::string ShadowName(int index);
    /// Unit; the same for the same seed.
    static Vector3 WindAxis(std::uint64_t seed = kSeed);
    /// Every shadow at rest; the same for the same seed.
    static std::vector<Shadow> Layout(std::uint64_t seed = kSeed);
    /// The turn about windAxis that `shadow` has drifted through after `seconds`: its position
    /// and rotation at rest, turned by it, are PositionAt and RotationAt.
    static Quaternion DriftTurn(const Shadow& shadow, Vector3 windAxis, double seconds);
    /// Where `shadow` is after drifting `seconds`, and how it is turned.
    static Vector3 PositionAt(const Shadow& shadow, Vector3 windAxis, double seconds);
    static Quaternion RotationAt(const Shadow& shadow, Vector3 windAxis, double seconds);
};

}  // namespace aero
