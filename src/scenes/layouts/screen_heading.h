#pragma once

namespace aero {

class Button;
class GameObject;

/// The row every menu screen opens with: its back button and, beside it, its title on a plaque,
/// in the same place on every screen.
namespace ScreenHeading {

/// Room from the screen's edges to the row, the stats header's own margin.
inline constexpr float kMargin = 24.f;
/// The row's height, the stats header counters' height, so that the two read as one top bar.
inline constexpr float kHeight = 88.f;
inline constexpr float kBackWidth = 200.f;
inline constexpr float kTitleWidth = 460.f;
inline constexpr float kGap = 16.f;

/// Adds the row, named "Heading", under `root` (which covers the screen) and returns its back
/// button. On a screen wider than tall it sits in the top-left corner beside the stats header;
/// on a taller one, too narrow for both, it moves below the header.
Button* Add(GameObject& root, const char* title);

}  // namespace ScreenHeading
}  // namespace aero
