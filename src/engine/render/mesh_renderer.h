#pragma once

#include <memory>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/render_slot.h"

namespace aero {

/// Draws its object's MeshFilter mesh with `sharedMaterial` at the object's world transform,
/// while the renderer is enabled and its object active in the hierarchy.
class MeshRenderer : public Behaviour {
  public:
    std::shared_ptr<Material> sharedMaterial;

    /// Enabled, active, with a mesh and a material.
    bool WillDraw() const;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class RenderRegistry;
    RenderSlot renderSlot_;
};

}  // namespace aero
