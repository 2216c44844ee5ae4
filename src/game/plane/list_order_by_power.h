#pragma once

#include <memory>
#include <utility>

#include "game/plane/plane_data.h"

namespace aero {

/// One entry of the power ranking: a plane and its power figure.
class ListOrderByPower {
  public:
    ListOrderByPower(float power, std::shared_ptr<PlaneData> data)
        : power(power), data(std::move(data)) {}

    float power;
    std::shared_ptr<PlaneData> data;
};

}  // namespace aero
