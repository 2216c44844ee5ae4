#pragma once

#include "engine/core/behaviour.h"

namespace aero {

/// Keeps its object at the pose the camera brain last drew from, so that whatever rides on the
/// real camera (the audio listener) is where the view is. It trails the view by one frame, since
/// the brain settles the pose after every LateUpdate; for ears that is far below notice.
class CameraOutputFollower : public Behaviour {
  protected:
    void LateUpdate() override;
};

}  // namespace aero
