#pragma once

#include <memory>
#include <string>
#include <vector>

namespace aero {

class Engine;

/// Draws every root canvas of the engine over the frame the 3D renderer left: images (plain,
/// sliced, filled), FreeType text and the caret of a focused input field, in canvas sort order
/// and then hierarchy order. Installs
/// its font's measure for Text while it lives. Needs a current GL context for its whole life.
class GlUiRenderer {
  public:
    GlUiRenderer();
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    void Render(Engine& engine, int width, int height);

    /// The non-empty texts drawn in the last frame, in drawing order.
    const std::vector<std::string>& DrawnTexts() const { return drawnTexts_; }

  private:
    struct State;
    std::unique_ptr<State> state_;
    std::vector<std::string> drawnTexts_;
};

}  // namespace aero
