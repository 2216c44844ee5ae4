#pragma once

#include <functional>
#include <string_view>

#include "engine/math/vector2.h"

namespace aero {

/// The size in canvas units that `text` takes at `fontSize`; lines are split at '\n'.
using TextMeasurer = std::function<Vector2(std::string_view text, float fontSize, bool bold)>;

/// The measure used until the renderer installs one from its font: a fixed advance per code point
/// (0.55 em, 0.6 em bold) and 1.2 em per line, near enough for layout with no font loaded.
Vector2 ApproximateTextMeasure(std::string_view text, float fontSize, bool bold);

}  // namespace aero
