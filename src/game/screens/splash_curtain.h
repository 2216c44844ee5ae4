#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace aero {

class Graphic;
class Slider;

/// Keeps the splash up over the first moments of the game scene, while its island field is still
/// being built, then fades it out and destroys it; so the start menu appears whole. Meanwhile the
/// loading bar fills: with the time the splash has been up, and then to the end once the game
/// scene is in. Sits on the splash's canvas, which it carries across the scene load. From the load
/// on, the curtain takes no pointer input, so the menu under it is live at once.
class SplashCurtain : public Behaviour {
  public:
    Ref<Slider> loadingBar;
    /// How long loading usually takes: the bar nears nine tenths by then.
    float expectedSeconds = 0.9f;
    /// Seconds in the game scene before the fade starts, and the fade's length.
    float holdSeconds = 0.65f;
    float fadeSeconds = 0.3f;

  protected:
    void Awake() override;
    void LateUpdate() override;

  private:
    void Fill(float least);

    std::string splashScene_;
    double shownAt_ = -1.0;
    double loadedAt_ = -1.0;
    float fillAtLoad_ = 0.f;
    std::vector<Ref<Graphic>> graphics_;
    std::vector<float> alphas_;
};

}  // namespace aero
