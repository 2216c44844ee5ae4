#pragma once

namespace aero {

/// What a control reports: a button (0 or 1, or an analog 0..1 trigger), a signed axis, or a 2D
/// value (sticks, pointer positions and deltas).
enum class InputControlType { Button, Axis, Vector2 };

/// "Button", "Axis" or "Vector2".
const char* ToString(InputControlType type);

}  // namespace aero
