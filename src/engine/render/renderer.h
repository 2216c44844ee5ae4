#pragma once

namespace aero {

class Engine;

/// Draws the engine's current frame into a surface of the given pixel size.
class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual void Render(Engine& engine, int width, int height) = 0;
};

}  // namespace aero
