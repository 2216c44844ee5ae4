#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/text.h"

namespace aero {

class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;

/// Small helpers the screen builders share to lay out interface objects.
namespace UiBuilder {

/// The dark blue-grey of every label and glyph on the light panels.
inline constexpr Color kInk{0.16f, 0.18f, 0.24f};
/// The cream of every panel, card and tile on the menu screens.
inline constexpr Color kPanel{0.99f, 0.96f, 0.89f};
/// The warm orange of the main action and of every screen's title plaque.
inline constexpr Color kPrimary{0.98f, 0.55f, 0.12f};
/// The teal of the back buttons and the other secondary actions.
inline constexpr Color kSecondary{0.1f, 0.66f, 0.7f};
/// The gold of coins, fills and the missile gauge.
inline constexpr Color kGold{1.f, 0.7f, 0.1f};
/// The red of kills and health.
inline constexpr Color kRed{0.86f, 0.24f, 0.2f};
/// The grey track behind every bar and slider.
inline constexpr Color kTrack{0.82f, 0.8f, 0.76f};
/// Captions on the coloured buttons and plaques: white reads on every button colour.
inline constexpr Color kCaption = Color::White();

/// The stats header's strip at the top of every menu screen, in canvas units from the top edge:
/// a screen's own content starts below it.
inline constexpr float kStatsHeaderClearance = 112.f;

/// Anchors the object between two corners of its parent, with its pivot, size delta and offset.
RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 size, Vector2 position);
/// Anchors the object at one point of its parent, with its pivot, size and offset from there.
RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 size,
                     Vector2 position);

/// A new bold label in ink under `parent`; it lets pointers through to what lies beneath.
Text* AddLabel(Transform& parent, const char* name, std::string text, float fontSize,
               Text::Alignment alignment);

/// A new image under `parent` showing the library's sprite named `spriteName` (a plain coloured
/// rect for a name the library does not know), nine-sliced when the sprite has borders; callers
/// wanting a fill set the type afterwards. It takes pointer events only with `takesPointers`.
Image* AddImage(Transform& parent, const char* name, const char* spriteName, Color colour,
                bool takesPointers = false);

/// A new button of the menus' look under `parent`: a rounded `colour` face with a bold white
/// caption kept clear of its edges. The caller places it.
Button* AddButton(Transform& parent, const char* name, const char* caption, Color colour,
                  float fontSize);
/// AddButton, centred on `anchor` of its parent at `position` from there.
Button* AddButton(Transform& parent, const char* name, const char* caption, Color colour,
                  Vector2 anchor, Vector2 size, Vector2 position, float fontSize);

}  // namespace UiBuilder
}  // namespace aero
