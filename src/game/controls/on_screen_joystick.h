#pragma once

#include <string>
#include <utility>

#include "engine/input/on_screen_control.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/pointer_down_handler.h"
#include "engine/ui/pointer_up_handler.h"

namespace aero {

class RectTransform;

/// A knob that follows the finger sideways within a fixed range and writes its deflection
/// (d ÷ range, 0) to a 2D emulated control. The deflection is measured from where the finger went
/// down, not from the knob's centre; vertical finger movement is ignored. Lives on the knob, a
/// rect whose parent rect is the space the finger is measured in.
class OnScreenJoystick : public OnScreenControl,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
  public:
    OnScreenJoystick() = default;
    explicit OnScreenJoystick(std::string controlPath) : OnScreenControl(std::move(controlPath)) {}

    /// Largest knob travel to either side, in the parent's units; 0 or less pins the knob.
    float MovementRange() const { return m_MovementRange; }
    void SetMovementRange(float range) { m_MovementRange = range; }
    /// The 2D control that receives the value; for steering, one bound to "Horizontal".
    const std::string& ControlPathInternal() const { return ControlPath(); }
    void SetControlPathInternal(std::string path) { SetControlPath(std::move(path)); }

    void OnPointerDown(const PointerEventData& eventData) override;
    void OnDrag(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    /// The knob follows from the first pixel of movement.
    bool UsesDragThreshold() const override { return false; }

  protected:
    void Start() override;

  private:
    Vector2 ToParentLocal(Vector2 screenPosition) const;

    RectTransform* m_Parent = nullptr;
    float m_MovementRange = 50.f;
    Vector3 m_StartPos;
    Vector2 m_PointerDownPos;
};

}  // namespace aero
