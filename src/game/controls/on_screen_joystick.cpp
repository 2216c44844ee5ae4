/*
 * Turns a drag into a sideways knob offset and a control value from -1 to 1. Start records the
 * knob's rest position and parent rect, a press records where the finger landed, and drags are
 * measured from there until the release recentres knob and value.
 */
#include "game/controls/on_screen_joystick.h"

#include <algorithm>

#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace aero {
namespace {

RectTransform& KnobOf(const OnScreenJoystick& joystick) {
    return *RectTransform::Of(joystick.gameObject());
}

}  // namespace

void OnScreenJoystick::Start() {
    m_StartPos = Vector3(KnobOf(*this).AnchoredPosition());
    m_Parent = dynamic_cast<RectTransform*>(transform().Parent());
}

Vector2 OnScreenJoystick::ToParentLocal(Vector2 screenPosition) const {
    return Canvas::ScreenToLocalPoint(*m_Parent, screenPosition);
}

void OnScreenJoystick::OnPointerDown(const PointerEventData& eventData) {
    if (m_Parent == nullptr) {
        return;  // not started yet
    }
    m_PointerDownPos = ToParentLocal(eventData.position);
}

void OnScreenJoystick::OnDrag(const PointerEventData& eventData) {
    if (m_Parent == nullptr) {
        return;
    }
    // std::clamp needs its lower bound not above the upper, which a negative range would break.
    const float range = std::max(m_MovementRange, 0.f);
    const float moved = ToParentLocal(eventData.position).x - m_PointerDownPos.x;
    // With a range of 50, 80 units to the right give d = 50 and send 1; 20 to the left send -0.4.
    const float d = std::clamp(moved, -range, range);
    KnobOf(*this).SetAnchoredPosition(m_StartPos.ToVector2() + Vector2(d, 0.f));
    SendValueToControl(Vector2(range > 0.f ? d / range : 0.f, 0.f));
}

void OnScreenJoystick::OnPointerUp(const PointerEventData&) {
    if (m_Parent == nullptr) {
        return;
    }
    KnobOf(*this).SetAnchoredPosition(m_StartPos.ToVector2());
    SendValueToControl(Vector2::Zero());
}

}  // namespace aero
