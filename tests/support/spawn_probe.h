#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/time/time.h"

namespace aero::test {

/// One pool spawn of a probe template, as it stood when the pool handed it out.
struct Spawned {
    Vector3 position;
    Quaternion rotation;
    const Transform* parent;
    float clock;
};

/// Logs every spawn of its object into a fixture's list.
class SpawnProbe : public Behaviour {
  public:
    std::vector<Spawned>* log = nullptr;

  protected:
    void OnSpawned() override {
        log->push_back(
            {transform().Position(), transform().Rotation(), transform().Parent(), Time::Now()});
    }
};

}  // namespace aero::test
