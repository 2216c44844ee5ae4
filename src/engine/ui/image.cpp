#include "engine/ui/image.h"

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace aero {

void Image::SetFillAmount(float amount) {
    // NaN would otherwise survive the clamp and reach the renderer.
    fillAmount_ = amount == amount ? Mathf::Clamp01(amount) : 0.f;
}

void Image::SetNativeSize() {
    if (!sprite) {
        return;
    }
    if (auto* rect = RectTransform::Of(gameObject())) {
        rect->SetSizeDelta({static_cast<float>(sprite->width), static_cast<float>(sprite->height)});
    }
}

}  // namespace aero
