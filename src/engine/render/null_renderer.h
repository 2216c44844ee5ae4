#pragma once

#include "engine/render/renderer.h"

namespace aero {

/// Headless runs draw nothing and never touch a graphics API.
class NullRenderer : public Renderer {
  public:
    void Render(Engine&, int, int) override {}
};

}  // namespace aero
