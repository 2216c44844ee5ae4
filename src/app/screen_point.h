#pragma once

#include <optional>

#include "engine/math/vector2.h"

namespace aero {

class RectTransform;

/// The screen pixel (bottom-left origin, y up) at the centre of `rect`, through the root canvas
/// it is drawn on; none when no canvas holds it. Where a player would click it.
std::optional<Vector2> ScreenCentre(const RectTransform& rect);

}  // namespace aero
