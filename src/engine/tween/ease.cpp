#include "engine/tween/ease.h"

#include "engine/tween/tween_settings.h"

namespace aero::Easing {

Ease Resolve(Ease ease) {
    if (ease != Ease::Default) {
        return ease;
    }
    // The setting itself may not be Default, or resolution would never end.
    return TweenSettings::defaultEase == Ease::Default ? Ease::OutQuad : TweenSettings::defaultEase;
}

float Evaluate(Ease ease, float t) {
    // Exact ends keep a finished tween exactly on its end value whatever the curve's rounding.
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    switch (Resolve(ease)) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::InOutQuad: {
            if (t < 0.5f) {
                return 2.0f * t * t;
            }
            const float u = 2.0f - 2.0f * t;
            return 1.0f - u * u * 0.5f;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) {
                const float t2 = t * t;
                return 8.0f * t2 * t2;
            }
            const float u = 2.0f - 2.0f * t;
            const float u2 = u * u;
            return 1.0f - u2 * u2 * 0.5f;
        }
        case Ease::OutBack: {
            constexpr float kOvershoot = 1.70158f;
            const float u = t - 1.0f;
            return 1.0f + (kOvershoot + 1.0f) * u * u * u + kOvershoot * u * u;
        }
        case Ease::Default:
            break;
    }
    return t;
}

}  // namespace aero::Easing
