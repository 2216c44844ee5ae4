#pragma once

#include <functional>
#include <string>

#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/flow/singleton.h"
#include "game/notices/snackbar_object.h"

namespace aero {

/// The one message bar near the bottom of the screen, with an optional action button. Its panel
/// is built from the "SnackbarCanvas" resource on first use in each scene; a new message replaces
/// the current one and cancels its pending hide.
class Snackbar : public Singleton<Snackbar> {
  public:
    static constexpr float LENGTH_SHORT = 2.5f;
    static constexpr float LENGTH_LONG = 4.0f;

    const ObjectTemplate* canvasTemplate = nullptr;
    Ref<GameObject> snackObject;
    Ref<Button> button;
    Ref<RectTransform> panelRect;
    Ref<Text> messageText;
    float heightFromBottom = 0.f;

    /// Prepares the panel without showing it; pass the result to Show.
    static SnackbarObject MakeSnackbar(const std::string& message, float length,
                                       std::function<void()> onAction = nullptr);

  private:
    void EnsurePanel();
    void Prepare(const std::string& message, std::function<void()> onAction);
    void Dismiss();
};

namespace ExtensionMethods {
/// Shows a prepared snackbar; with `autoHide` it slides out below the screen after its length.
void Show(const SnackbarObject& snackbar, bool autoHide);
}  // namespace ExtensionMethods

}  // namespace aero
