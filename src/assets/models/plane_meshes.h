#pragma once

#include <string_view>
#include <vector>

#include "assets/models/mesh_builder.h"
#include "engine/math/color.h"

namespace aero {

/// The player's planes, one silhouette and one bold colour scheme per model name of the planes
/// file. Nose along +z, up +y, about 3 units long and 3.6 across the wings. The body is in the
/// plane's frame; the propeller is in its node's frame (at (0, 0, 1.6), turned so that its local
/// +x runs along the nose), spinning about local x.
class PlaneMeshes {
  public:
    static const std::vector<std::string_view>& ModelNames();
    /// std::invalid_argument for a name not in ModelNames().
    static MeshBuilder Body(std::string_view model);
    static MeshBuilder Propeller(std::string_view model);
    /// The colour that covers most of the plane.
    static Color PrimaryColor(std::string_view model);
};

}  // namespace aero
