#pragma once

#include "engine/tween/ease.h"

namespace aero {

/// The tween library's own defaults. Game code reads them and leaves them alone.
struct TweenSettings {
    /// What Ease::Default means; taken when a tween is created or its ease is set.
    static inline Ease defaultEase = Ease::OutQuad;
};

}  // namespace aero
