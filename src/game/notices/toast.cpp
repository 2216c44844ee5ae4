/*
 * Shows a short message on a shared panel: each call restarts the panel's scale from zero, grows
 * it to full size and queues the delayed shrink that deactivates it.
 */
#include "game/notices/toast.h"

#include <stdexcept>

#include "engine/tween/tweens.h"
#include "engine/ui/resources.h"

namespace aero {

void Toast::MakeToast(const std::string& message, float length) {
    if (toastObject.IsDestroyed()) {
        canvasTemplate = Resources::LoadTemplate("ToastCanvas");
        if (!canvasTemplate) {
            throw std::runtime_error("the resource \"ToastCanvas\" is missing");
        }
        GameObject* canvas = canvasTemplate->Instantiate();
        GameObject& panel = canvas->transform().GetChild(0)->gameObject();
        toastObject = &panel;
        messageText = panel.GetComponentInChildren<Text>(true);
        panelRect = dynamic_cast<RectTransform*>(&panel.transform());
    }
    RectTransform& rect = *panelRect;
    // Also cancels the previous toast's waiting shrink, which would otherwise hide this message
    // too early.
    Tweens::Kill(rect);
    rect.SetLocalScale(Vector3::Zero());
    toastObject->SetActive(true);
    Tweens::Scale(rect, Vector3::One(), 0.2f);
    messageText->text = message;
    Ref<RectTransform> rectRef = panelRect;
    // The delay runs from the call, so a length of 2.5 includes the 0.2 s pop-in and the panel is
    // gone at about 2.7 s.
    Tweens::Scale(rect, Vector3::Zero(), 0.2f).SetDelay(length).OnComplete([rectRef] {
        if (RectTransform* r = rectRef.Get()) {
            Tweens::Kill(*r);
            r->gameObject().SetActive(false);
        }
    });
}

}  // namespace aero
