#include "game/screens/splash_curtain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"

namespace aero {

void SplashCurtain::Awake() {
    splashScene_ = gameObject().GetEngine().ActiveScene().Name();
    gameObject().GetEngine().DontDestroyOnLoad(gameObject());
}

void SplashCurtain::Fill(float least) {
    if (Slider* bar = loadingBar.Get(); bar && bar->Value() < least) {
        bar->SetValue(least);
    }
}

void SplashCurtain::LateUpdate() {
    const double now = gameObject().GetEngine().Clock();
    if (shownAt_ < 0.0) {
        shownAt_ = now;
    }
    if (gameObject().GetEngine().ActiveScene().Name() == splashScene_) {
        // Eases towards nine tenths, never quite there until the load is done.
        const float t = static_cast<float>(now - shownAt_) / std::max(expectedSeconds, 0.01f);
        Fill(0.9f * (1.f - std::exp(-2.2f * t)));
        return;
    }
    if (loadedAt_ < 0.0) {
        loadedAt_ = now;
        const Slider* bar = loadingBar.Get();
        fillAtLoad_ = bar ? bar->Value() : 1.f;
        for (Graphic* graphic : gameObject().GetComponentsInChildren<Graphic>(true)) {
            graphic->raycastTarget = false;
            graphics_.push_back(graphic);
            alphas_.push_back(graphic->color.a);
        }
    }
    const float since = static_cast<float>(now - loadedAt_);
    Fill(fillAtLoad_ + (1.f - fillAtLoad_) * std::min(1.f, since / std::max(holdSeconds, 0.01f)));
    const float fade = (since - holdSeconds) / std::max(fadeSeconds, 0.01f);
    if (fade >= 1.f) {
        gameObject().GetEngine().Destroy(&gameObject());
        return;
    }
    for (std::size_t i = 0; i < graphics_.size(); ++i) {
        if (Graphic* graphic = graphics_[i].Get()) {
            graphic->color.a = alphas_[i] * std::clamp(1.f - fade, 0.f, 1.f);
        }
    }
}

}  // namespace aero
