#pragma once

#include <cstddef>

#include "engine/math/vector3.h"

namespace aero::PlanetGeneration {

/// A noise layer's value at a point. Evaluation is const and touches only the filter, so many
/// threads may evaluate one filter at once.
class INoiseFilter {
  public:
    /// Floats of scratch space a batch evaluation needs per point.
    static constexpr std::size_t kScratchPerPoint = 2;

    virtual ~INoiseFilter() = default;

    virtual float Evaluate(Vector3 point) const = 0;

    /// Evaluate at count points given as coordinate arrays, bit for bit as Evaluate(point).
    /// scratch holds kScratchPerPoint × count floats for the filter's own use.
    virtual void Evaluate(const float* x, const float* y, const float* z, float* out,
                          std::size_t count, float* scratch) const = 0;
};

}  // namespace aero::PlanetGeneration
