/*
 * Maps the length of a stick vector through the dead zone and scales both axes by one factor.
 */
#include "engine/input/stick_dead_zone.h"

#include <algorithm>
#include <cmath>

namespace aero {

Vector2 StickDeadZone::Apply(Vector2 raw) const {
    const float length = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // Also catches zero length at radius 0, which would otherwise divide by zero below.
    if (length <= radius) {
        return {0.f, 0.f};
    }
    // With radius 0.2, a length of 0.6 becomes 0.4 / 0.8 = 0.5.
    const float stretched = std::min((length - radius) / (1.f - radius), 1.f);
    const float scale = stretched / length;
    return {raw.x * scale, raw.y * scale};
}

}  // namespace aero
