#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"

namespace aero {

/// A prepared snackbar, ready for Show.
struct SnackbarObject {
    Ref<GameObject> snackbarGO;
    Ref<RectTransform> panelRect;
    float height = 0.f;  // the resting vertical position
    float length = 0.f;  // seconds shown before it hides itself
};

}  // namespace aero
