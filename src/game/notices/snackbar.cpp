/*
 * Builds, fills and slides away the single message bar. MakeSnackbar finds or builds the panel,
 * resets its position, text and button, and returns references to it; ExtensionMethods::Show then
 * activates the panel and may queue a delayed slide-out. Both ways out, the timer and the button,
 * end in HidePanel. The tweens are tied to the panel's rect, so a new message can cancel whatever
 * is still pending.
 */
#include "game/notices/snackbar.h"

#include <stdexcept>

#include "engine/tween/tweens.h"
#include "engine/ui/resources.h"

namespace aero {
namespace {

void HidePanel(const Ref<RectTransform>& panelRect) {
    if (RectTransform* rect = panelRect.Get()) {
        // After a button press this also drops the auto-hide still waiting on the same rect.
        Tweens::Kill(*rect);
        rect->gameObject().SetActive(false);
    }
}

}  // namespace

SnackbarObject Snackbar::MakeSnackbar(const std::string& message, float length,
                                      std::function<void()> onAction) {
    Snackbar& self = *Instance();
    self.EnsurePanel();
    self.Prepare(message, std::move(onAction));
    return {self.snackObject, self.panelRect, self.heightFromBottom, length};
}

void Snackbar::EnsurePanel() {
    if (!snackObject.IsDestroyed()) {
        return;
    }
    canvasTemplate = Resources::LoadTemplate("SnackbarCanvas");
    if (!canvasTemplate) {
        throw std::runtime_error("the resource \"SnackbarCanvas\" is missing");
    }
    // The copy belongs to the current scene and goes with it; the next message builds a new one.
    GameObject* canvas = canvasTemplate->Instantiate();
    GameObject& panel = canvas->transform().GetChild(0)->gameObject();
    snackObject = &panel;
    messageText = panel.GetComponentInChildren<Text>(true);
    button = panel.GetComponentInChildren<Button>(true);
    panelRect = dynamic_cast<RectTransform*>(&panel.transform());
    // The resting height is read before any tween has moved the panel; Prepare restores it and the
    // slide-outs mirror it below zero.
    heightFromBottom = panelRect->Position().y;
}

void Snackbar::Prepare(const std::string& message, std::function<void()> onAction) {
    RectTransform& rect = *panelRect;
    // Must come before the reset: a running slide would move the panel off again and then hide the
    // new message.
    Tweens::Kill(rect);
    Vector3 position = rect.Position();
    position.y = heightFromBottom;
    rect.SetPosition(position);
    messageText->text = message;
    button->onClick.RemoveAllListeners();
    if (onAction) {
        button->gameObject().SetActive(true);
        button->onClick.AddListener([this, onAction = std::move(onAction)] {
            Dismiss();
            onAction();
        });
    } else {
        button->gameObject().SetActive(false);
    }
}

void Snackbar::Dismiss() {
    // The callback holds references, not the Snackbar's fields, so it does nothing if the panel
    // was destroyed meanwhile.
    Ref<RectTransform> rect = panelRect;
    Ref<Button> actionButton = button;
    Tweens::MoveY(*rect, -heightFromBottom, 0.2f).OnComplete([rect, actionButton] {
        HidePanel(rect);
        if (Button* b = actionButton.Get()) {
            b->onClick.RemoveAllListeners();
        }
    });
}

void ExtensionMethods::Show(const SnackbarObject& snackbar, bool autoHide) {
    snackbar.snackbarGO->SetActive(true);
    if (!autoHide) {
        return;
    }
    Ref<RectTransform> rect = snackbar.panelRect;
    Tweens::MoveY(*rect, -snackbar.height, 0.2f).SetDelay(snackbar.length).OnComplete([rect] {
        HidePanel(rect);
    });
}

}  // namespace aero
