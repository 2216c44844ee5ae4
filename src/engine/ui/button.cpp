#include "engine/ui/button.h"

#include <algorithm>

namespace aero {

void Button::OnPointerDown(const PointerEventData&) {
    ++pressCount_;
}

void Button::OnPointerUp(const PointerEventData&) {
    pressCount_ = std::max(0, pressCount_ - 1);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (interactable && IsActiveAndEnabled()) {
        onClick.Invoke();
    }
}

void Button::OnPointerEnter(const PointerEventData&) {
    ++hoverCount_;
}

void Button::OnPointerExit(const PointerEventData&) {
    hoverCount_ = std::max(0, hoverCount_ - 1);
}

void Button::OnDisable() {
    // A disabled button hears no more ups or exits, so its held and hovered state would stick.
    pressCount_ = 0;
    hoverCount_ = 0;
}

}  // namespace aero
