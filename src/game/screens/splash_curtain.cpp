/*
 * Works from a per-frame check of the active scene's name. Nothing happens until it differs from
 * the name noted in Awake; the first such frame records the time, the bar's value and every
 * graphic's alpha. Bar and fade are then computed from the time elapsed since that record, not
 * added up frame by frame.
 */
#include "game/screens/splash_curtain.h"

#include <algorithm>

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
    // Only ever raises the bar, so a value already further along is kept.
    if (Slider* bar = loadingBar.Get(); bar && bar->Value() < least) {
        bar->SetValue(least);
    }
}

void SplashCurtain::LateUpdate() {
    const double now = gameObject().GetEngine().Clock();
    if (gameObject().GetEngine().ActiveScene().Name() == splashScene_) {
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
    // A bar left at 0.6 with a hold of 0.65 s stands at 0.6 + 0.4 × 0.5 = 0.8 after 0.325 s. The
    // 0.01 floor prevents a division by zero.
    Fill(fillAtLoad_ + (1.f - fillAtLoad_) * std::min(1.f, since / std::max(holdSeconds, 0.01f)));
    // Negative during the hold, which the clamp below turns into full alpha. With the defaults,
    // 0.8 s gives 0.5, so each graphic has half its recorded alpha.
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
