#pragma once

namespace aero {

/// Shapes of a tween's progress over time. Default stands for TweenSettings::defaultEase.
enum class Ease { Default, Linear, InQuad, OutQuad, InOutQuad, InOutQuart, OutBack };

namespace Easing {

/// Eased progress at time fraction t, clamped to [0, 1]; 0 and 1 map exactly to 0 and 1.
/// OutBack overshoots past 1 on the way.
float Evaluate(Ease ease, float t);

/// Default becomes the library's default ease; every other ease is itself.
Ease Resolve(Ease ease);

}  // namespace Easing
}  // namespace aero
