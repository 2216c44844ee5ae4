/*
 * Creates the labels, images and buttons of the screens and places them through their rect
 * transforms. The helpers build on each other: the longer AddButton calls the shorter one, which
 * lays an AddLabel caption over an AddImage face, so a change to a lower helper shows in the
 * buttons too. Only the longer AddButton places the object it returns; the other Add helpers leave
 * that to the caller.
 */
#include "scenes/layouts/ui_builder.h"

#include <utility>

#include "assets/sprites/ui_sprite_library.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace aero::UiBuilder {

RectTransform& Place(GameObject& object, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot,
                     Vector2 size, Vector2 position) {
    RectTransform& rect = *RectTransform::Of(object);
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 pivot, Vector2 size,
                     Vector2 position) {
    // With both anchors on one point, the size delta is the full size. Between two corners it is
    // added to the anchored span: AddButton's {-28, -16} makes the caption of a 300 by 80 button
    // 272 by 64.
    return Place(object, anchor, anchor, pivot, size, position);
}

Text* AddLabel(Transform& parent, const char* name, std::string text, float fontSize,
               Text::Alignment alignment) {
    auto* label = CreateUIObject(name, &parent)->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = fontSize;
    label->bold = true;
    label->alignment = alignment;
    label->color = kInk;
    label->raycastTarget = false;
    return label;
}

Image* AddImage(Transform& parent, const char* name, const char* spriteName, Color colour,
                bool takesPointers) {
    auto* image = CreateUIObject(name, &parent)->AddComponent<Image>();
    image->sprite = UiSpriteLibrary::Find(spriteName);
    const Sprite* sprite = image->sprite.get();
    // The null test comes first, since an unknown name gives no sprite to read borders from.
    if (sprite != nullptr &&
        sprite->borderLeft + sprite->borderRight + sprite->borderTop + sprite->borderBottom > 0) {
        image->type = Image::Type::Sliced;
    }
    image->color = colour;
    image->raycastTarget = takesPointers;
    return image;
}

Button* AddButton(Transform& parent, const char* name, const char* caption, Color colour,
                  float fontSize) {
    Image* face = AddImage(parent, name, "Menu/Button", colour, true);
    Text* label =
        AddLabel(face->transform(), "Label", caption, fontSize, Text::Alignment::MiddleCenter);
    label->color = kCaption;
    // Room round the caption, so it never touches the button's edge.
    Place(label->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-28, -16}, {0, 0});
    // The Button shares the object of its face, so placing the button's object also sizes the
    // image, and the caption stretches with it.
    return face->gameObject().AddComponent<Button>();
}

Button* AddButton(Transform& parent, const char* name, const char* caption, Color colour,
                  Vector2 anchor, Vector2 size, Vector2 position, float fontSize) {
    Button* button = AddButton(parent, name, caption, colour, fontSize);
    Place(button->gameObject(), anchor, {0.5f, 0.5f}, size, position);
    return button;
}

}  // namespace aero::UiBuilder
