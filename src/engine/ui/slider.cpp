/*
 * Holds a number inside a range and shows it by moving the anchors of a fill and a handle. Code
 * and pointer input meet in Set, which clamps, stores, redraws and then notifies; pointer
 * positions first become a fraction of the slider's rect, turned round for reversed directions. A
 * value that comes out unchanged stops in Set, with no redraw and no event.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace aero {
namespace {

bool IsHorizontal(Slider::Direction d) {
    return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft;
}

// Reversed means that the value starts at the high end of its axis, so the fraction is mirrored as
// 1 - n both when drawing and when reading the pointer.
bool IsReversed(Slider::Direction d) {
    return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom;
}

void SetAxis(Vector2& v, bool horizontal, float value) {
    (horizontal ? v.x : v.y) = value;
}

}  // namespace

void Slider::SetMinValue(float value) {
    minValue_ = value;
    Set(value_, true);
    // Needed even after Set, which returns early if the value stays the same: a value of 5 in
    // 0..10 sits at 0.5, but at 0.25 once the maximum is 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    maxValue_ = value;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    wholeNumbers_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetValue(float value) {
    Set(value, true);
}

void Slider::SetValueWithoutNotify(float value) {
    Set(value, false);
}

float Slider::NormalizedValue() const {
    return Mathf::InverseLerp(minValue_, maxValue_, value_);
}

void Slider::SetNormalizedValue(float normalized) {
    SetValue(Mathf::Lerp(minValue_, maxValue_, normalized));
}

float Slider::ClampValue(float value) const {
    // Only NaN differs from itself. It becomes the minimum, since a stored NaN would never equal
    // the next value and would defeat the check in Set.
    if (value != value) {
        value = minValue_;
    }
    value = Mathf::Clamp(value, minValue_, maxValue_);
    return wholeNumbers_ ? std::nearbyint(value) : value;
}

void Slider::Set(float value, bool notify) {
    const float clamped = ClampValue(value);
    if (clamped == value_) {
        return;
    }
    // Stored and drawn before the event, so listeners see the new state, and one that sets the
    // same value again ends at the check above.
    value_ = clamped;
    UpdateVisuals();
    if (notify) {
        onValueChanged.Invoke(value_);
    }
}

void Slider::UpdateVisuals() {
    const bool horizontal = IsHorizontal(direction);
    const float n = NormalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 min = Vector2::Zero();
        Vector2 max = Vector2::One();
        Image* image = fill->gameObject().GetComponent<Image>();
        // A filled image shows the value by its amount alone, so the anchors stay at the full 0 to
        // 1.
        if (image && image->type == Image::Type::Filled) {
            image->SetFillAmount(n);
        } else if (IsReversed(direction)) {
            // With n = 0.3 a reversed fill spans 0.7 to 1 on the axis, a normal one 0 to 0.3.
            SetAxis(min, horizontal, 1.f - n);
        } else {
            SetAxis(max, horizontal, n);
        }
        fill->SetAnchors(min, max);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 min = Vector2::Zero();
        Vector2 max = Vector2::One();
        const float at = IsReversed(direction) ? 1.f - n : n;
        SetAxis(min, horizontal, at);
        SetAxis(max, horizontal, at);
        handle->SetAnchors(min, max);
    }
}

void Slider::OnEnable() {
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
    SetFromPointer(eventData);
}

void Slider::OnDrag(const PointerEventData& eventData) {
    SetFromPointer(eventData);
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    const RectTransform* rect = RectTransform::Of(gameObject());
    if (!interactable || !rect) {
        return;
    }
    const aero::Rect area = rect->Rect();
    const Vector2 local = Canvas::ScreenToLocalPoint(*rect, eventData.position);
    const bool horizontal = IsHorizontal(direction);
    const float extent = horizontal ? area.width : area.height;
    // A rect with no length along the axis has no fraction to give, and the division below would
    // be by zero.
    if (extent <= 0.f) {
        return;
    }
    // With XMin -100, width 200 and local x 50, n is 0.75; RightToLeft makes it 0.25, which is 2.5
    // in a range of 0 to 10, or 2 with whole numbers.
    float n = Mathf::Clamp01(horizontal ? (local.x - area.XMin()) / extent
                                        : (local.y - area.YMin()) / extent);
    SetNormalizedValue(IsReversed(direction) ? 1.f - n : n);
}

}  // namespace aero
