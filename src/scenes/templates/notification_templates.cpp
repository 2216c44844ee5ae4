/*
 * Registers two notice canvases, a snackbar with a button and a toast without one, as templates
 * that can be made by name. Each builder hangs one panel under a canvas root and uses the shared
 * helpers for its sprite face and text. The panels start hidden and their messages are left unset,
 * so the user of an instance has to fill in the text and show the panel.
 */
#include "scenes/templates/notification_templates.h"

#include <memory>

#include "assets/sprites/ui_sprite_library.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/resources.h"
#include "engine/ui/text.h"
#include "game/sound/ui_button_sound.h"

namespace aero {
namespace {

constexpr Color kPanelColour{0.13f, 0.15f, 0.2f, 0.94f};
constexpr Color kMessageColour{1.f, 1.f, 1.f, 1.f};
constexpr Color kActionColour{1.f, 0.78f, 0.2f, 1.f};

/// A rounded, sliced face from the interface sprites.
void AddFace(GameObject& object, const char* spriteName, Color colour) {
    auto* image = object.AddComponent<Image>();
    image->sprite = UiSpriteLibrary::Find(spriteName);
    image->type = Image::Type::Sliced;
    image->color = colour;
}

// Dereferences the result unchecked, so pass only objects that have a RectTransform.
RectTransform& RectOf(GameObject& object) {
    return *RectTransform::Of(object);
}

// The last argument supplies the root's transform, a RectTransform, as interface layout needs.
std::shared_ptr<ObjectTemplate> InterfaceTemplate(const char* name, ObjectTemplate::Builder build) {
    return std::make_shared<ObjectTemplate>(name, std::move(build),
                                            [] { return std::make_unique<RectTransform>(); });
}

Text* AddLabel(Transform& parent, const char* name, float fontSize, Text::Alignment alignment) {
    GameObject* object = CreateUIObject(name, &parent);
    RectTransform& rect = RectOf(*object);
    rect.SetAnchors({0, 0}, {1, 1});
    // With the anchors stretched over the parent, this leaves margins of 24 at each side and 8
    // above and below.
    rect.SetSizeDelta({-48, -16});
    auto* text = object->AddComponent<Text>();
    text->fontSize = fontSize;
    text->bold = true;
    text->alignment = alignment;
    text->color = kMessageColour;
    // Lets a press on the text reach the button beneath it.
    text->raycastTarget = false;
    return text;
}

/// Canvas → panel (first child) → message label and action button, at the bottom centre.
void BuildSnackbar(GameObject& root) {
    root.AddComponent<Canvas>()->sortOrder = 100;
    GameObject* panel = CreateUIObject("SnackbarPanel", &root.transform());
    RectTransform& rect = RectOf(*panel);
    rect.SetAnchors({0.5f, 0.f}, {0.5f, 0.f});
    rect.SetSizeDelta({1100, 130});
    rect.SetAnchoredPosition({0, 110});
    AddFace(*panel, "Notice/Panel", kPanelColour);
    Text* message = AddLabel(rect, "Message", 40, Text::Alignment::MiddleLeft);
    // Pulls the right edge in to clear the button, which takes 240 plus its margin of 20, leaving
    // a gap of 40. The top margin stays at 8.
    RectOf(message->gameObject()).SetOffsetMax({-300, -8});

    GameObject* action = CreateUIObject("ActionButton", &rect);
    RectTransform& actionRect = RectOf(*action);
    actionRect.SetAnchors({1, 0.5f}, {1, 0.5f});
    // Pivots on the right edge, so the -20 below is the gap between that edge and the panel's.
    actionRect.SetPivot({1, 0.5f});
    actionRect.SetSizeDelta({240, 96});
    actionRect.SetAnchoredPosition({-20, 0});
    AddFace(*action, "Notice/Button", kActionColour);
    action->AddComponent<Button>();
    // Made after the scene handed out its click sounds, so it brings its own.
    action->AddComponent<UIButtonSound>();
    Text* label = AddLabel(actionRect, "Label", 38, Text::Alignment::MiddleCenter);
    label->text = "OK";
    label->color = kPanelColour;
    panel->SetActive(false);
}

/// Canvas → panel (first child) → message label, above the middle of the screen.
void BuildToast(GameObject& root) {
    // One above the snackbar's 100, so a toast is drawn over it when both show.
    root.AddComponent<Canvas>()->sortOrder = 101;
    GameObject* panel = CreateUIObject("ToastPanel", &root.transform());
    RectTransform& rect = RectOf(*panel);
    rect.SetAnchors({0.5f, 0.25f}, {0.5f, 0.25f});
    rect.SetSizeDelta({900, 120});
    AddFace(*panel, "Notice/Panel", kPanelColour);
    AddLabel(rect, "Message", 40, Text::Alignment::MiddleCenter);
    panel->SetActive(false);
}

}  // namespace

void RegisterNotificationTemplates() {
    Resources::RegisterTemplate("SnackbarCanvas",
                                InterfaceTemplate("SnackbarCanvas", BuildSnackbar));
    Resources::RegisterTemplate("ToastCanvas", InterfaceTemplate("ToastCanvas", BuildToast));
}

}  // namespace aero
