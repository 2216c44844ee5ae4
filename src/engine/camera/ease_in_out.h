#pragma once

#include "engine/math/mathf.h"

namespace aero::detail {

/// Zero slope at both ends (3t² − 2t³); t is clamped to [0, 1].
constexpr float EaseInOut(float t) {
    float c = Mathf::Clamp01(t);
    return c * c * (3.0f - 2.0f * c);
}

}  // namespace aero::detail
