#pragma once

#include <string>

#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/ui/text.h"

namespace aero {

class GameObject;
class Image;
class RectTransform;
class Transform;

/// Small helpers the screen builders share to lay out interface objects.
namespace UiBuilder {

/// The dark blue-grey of every label and glyph on the light panels.
inline constexpr Color kInk{0.16f, 0.18f, 0.24f};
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

}  // namespace UiBuilder
}  // namespace aero
