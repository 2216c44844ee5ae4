/*
 * Turns the three phase lengths into a total duration and an amplitude factor for a given age.
 */
#include "engine/camera/impulse_shape.h"

#include <algorithm>

#include "engine/camera/ease_in_out.h"

namespace aero {

float ImpulseShape::Duration() const {
    return std::max(0.0f, attackTime) + std::max(0.0f, sustainTime) + std::max(0.0f, decayTime);
}

float ImpulseShape::Envelope(float age) const {
    const float attack = std::max(0.0f, attackTime);
    const float sustain = std::max(0.0f, sustainTime);
    const float decay = std::max(0.0f, decayTime);
    // Returning here at the full duration, together with the strict comparisons below, keeps a
    // zero attack or decay from being used as a divisor.
    if (age < 0.0f || age >= attack + sustain + decay) {
        return 0.0f;
    }
    if (age < attack) {
        return detail::EaseInOut(age / attack);
    }
    if (age < attack + sustain) {
        return 1.0f;
    }
    return 1.0f - detail::EaseInOut((age - attack - sustain) / decay);
}

}  // namespace aero
