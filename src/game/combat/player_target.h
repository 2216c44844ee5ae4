#pragma once

#include "game/flow/single_instance.h"

namespace aero {

class Alive;

/// The player's plane as the combat entities see it: the health they hurt and look at, and the
/// flight sphere they share with it. The plane claims Instance when it wakes, so combat never
/// depends on the plane.
class PlayerTarget {
  public:
    static inline SingleInstance<PlayerTarget> Instance;

    virtual Alive& Health() = 0;
    virtual float WorldRadius() const = 0;
    virtual float FlyHeight() const = 0;

  protected:
    ~PlayerTarget() = default;
};

}  // namespace aero
