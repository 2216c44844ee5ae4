#pragma once

#include <vector>

#include "assets/models/mesh_builder.h"

namespace aero::detail {

/// Building blocks shared by the player's and the enemies' planes, in the plane's frame (nose +z).

/// A round body along z through the given (z, radius) stations, 8-sided with a flat top.
void AddFuselage(MeshBuilder& b, const std::vector<Vector2>& stations, Color color);
/// A straight or swept wing across both sides: root chord [rootBack, rootFront] on the centre line,
/// tip chord [tipBack, tipFront] at ±span, `thickness` tall centred on height y.
void AddWing(MeshBuilder& b, float span, float rootBack, float rootFront, float tipBack,
             float tipFront, float y, float thickness, Color color);
/// A fin in the y-z plane at x: outline as (z, y) corners, `thickness` across.
void AddFin(MeshBuilder& b, float x, const std::vector<Vector2>& outlineZY, float thickness,
            Color color, float rollDegrees = 0.f);
/// A glass canopy: a stretched icosahedron.
void AddCanopy(MeshBuilder& b, Vector3 center, Vector3 radii, Color color);
/// Blades and spinner in the propeller node's frame, spinning about local x.
MeshBuilder MakePropeller(int blades, float bladeLength, float bladeWidth, Color bladeColor,
                          Color spinnerColor);

}  // namespace aero::detail
