#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class Graphic;
class Slider;

/// Keeps the splash up over the first moments of the game scene, while its island field is still
/// being built, then fades it out and destroys it; so the start menu appears whole. While it
/// holds, the loading bar runs on from wherever the load left it to full. Sits on the splash's
/// canvas, which it carries across the scene load. From the load on, the curtain takes no pointer
/// input, so the menu under it is live at once.
class SplashCurtain : public Behaviour {
  public:
    Ref<Slider> loadingBar;
    /// Seconds in the game scene before the fade starts, and the fade's length.
    float holdSeconds = 0.65f;
    float fadeSeconds = 0.3f;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void Fill(float least);

    std::string splashScene_;
    double loadedAt_ = -1.0;
    float fillAtLoad_ = 0.f;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<float> alphas_;
};

}  // namespace aero
