#pragma once

#include <memory>
#include <utility>

#include "game/plane/plane_data.h"

namespace aero {

/// One entry of the power ranking: a plane and its power figure.
class ListOrderByPower {
  public:
    ListOrderByPower(float planePower, std::shared_ptr<PlaneData> plane)
        : power(planePower), data(std::move(plane)) {}

    float power;
    std::shared_ptr<PlaneData> data;
};

}  // namespace aero
