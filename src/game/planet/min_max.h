#pragma once

#include <limits>

namespace aero::PlanetGeneration {

/// The smallest and largest of the values added so far.
class MinMax {
  public:
    float Min() const { return min_; }
    float Max() const { return max_; }

    /// Two separate tests, so the first value sets both ends.
    void AddValue(float v) {
        if (v > max_) {
            max_ = v;
        }
        if (v < min_) {
            min_ = v;
        }
    }

  private:
    float min_ = std::numeric_limits<float>::max();
    float max_ = -std::numeric_limits<float>::max();
};

}  // namespace aero::PlanetGeneration
