#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event.h"

namespace aero {

/// A value between minValue and maxValue set by code or by pressing and dragging along the
/// slider's own rect. The fill rect spans from the start edge to the value and the handle rect
/// sits at the value (both through their anchors along the slider's axis); a fill with a filled
/// Image gets its fillAmount set instead.
class Slider : public Behaviour, public IPointerDownHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    /// Raised with the new value whenever it changes, by code or by a pointer.
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    /// Changing the direction or the rects above shows on the next value change or UpdateVisuals.
    Direction direction = Direction::LeftToRight;
    bool interactable = true;

    float MinValue() const { return minValue_; }
    void SetMinValue(float value);
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value);
    /// Values snap to the nearest integer, halves to even.
    bool WholeNumbers() const { return wholeNumbers_; }
    void SetWholeNumbers(bool whole);

    float Value() const { return value_; }
    /// Clamped to [minValue, maxValue] (and snapped); raises onValueChanged if the value changed.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    /// The value as a fraction of the range, 0 when the range is empty.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void UpdateVisuals();

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    bool UsesDragThreshold() const override { return false; }

  protected:
    void OnEnable() override;

  private:
    void Set(float value, bool notify);
    float ClampValue(float value) const;
    void SetFromPointer(const PointerEventData& eventData);

    float minValue_ = 0.f;
    float maxValue_ = 1.f;
    bool wholeNumbers_ = false;
    float value_ = 0.f;
};

}  // namespace aero
