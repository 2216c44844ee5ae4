#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace aero {

/// A message panel that pops in, stays for a while and shrinks away. All its state is class-wide;
/// the panel is built from the "ToastCanvas" resource on first use in each scene.
class Toast {
  public:
    static inline const ObjectTemplate* canvasTemplate = nullptr;
    static inline Ref<GameObject> toastObject;
    static inline float LENGTH_LONG = 4.0f;
    static inline float LENGTH_SHORT = 2.5f;
    static inline Ref<RectTransform> panelRect;
    static inline Ref<Text> messageText;

    /// Shows `message` at once for `length` seconds, replacing any toast on screen.
    static void MakeToast(const std::string& message, float length);
};

}  // namespace aero
