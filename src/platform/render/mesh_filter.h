#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace aero {

/// Holds the mesh its object's MeshRenderer draws.
class MeshFilter : public Component {
  public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace aero
