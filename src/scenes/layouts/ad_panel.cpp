#include "scenes/layouts/ad_panel.h"

#include "engine/ads/sandbox_ad_network.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/rewarded_ad_panel.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

// Over the snackbar (100) and the toast (101): an ad covers everything the game shows.
constexpr int kAdSortOrder = 200;

constexpr Color kBackdropColour{0.05f, 0.06f, 0.09f, 1.f};
constexpr Color kVideoColour{0.33f, 0.62f, 0.86f, 1.f};
constexpr Color kBadgeColour{1.f, 0.78f, 0.2f, 1.f};
constexpr Color kCloseColour{0.98f, 0.55f, 0.12f};
constexpr Color kTrackColour{0.22f, 0.24f, 0.3f, 1.f};
constexpr Color kFillColour{1.f, 0.7f, 0.1f, 1.f};
constexpr Color kLightText{1.f, 1.f, 1.f, 1.f};
constexpr Color kDimText{0.72f, 0.75f, 0.82f, 1.f};

Text* LightLabel(Transform& parent, const char* name, float fontSize, Text::Alignment alignment,
                 Color colour = kLightText) {
    Text* label = AddLabel(parent, name, "", fontSize, alignment);
    label->color = colour;
    return label;
}

void Stretch(GameObject& object, float inset) {
    Place(object, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-2 * inset, -2 * inset}, {0, 0});
}

/// The make-believe video: a sky with the game's plane and the ad's headline. Its 960 × 480 fits
/// the narrowest canvas (a portrait phone, 1080 wide) and the flattest (21:9, 935 high).
void BuildVideo(Transform& panel, RewardedAdPanel& ui) {
    Image* video = AddImage(panel, "Video", "Menu/Panel", kVideoColour);
    Place(video->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {960, 480}, {0, 60});
    Transform& area = video->transform();
    Text* headline = AddLabel(area, "Headline", "", 52, Text::Alignment::MiddleCenter);
    Place(headline->gameObject(), {0.5f, 1}, {0.5f, 1}, {880, 80}, {0, -30});
    Image* plane = AddImage(area, "Plane", "Splash/Plane", kLightText);
    Place(plane->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 150}, {0, -10});
    Text* caption = AddLabel(area, "Caption", "A sandbox video: no advertiser, no charge", 30,
                             Text::Alignment::MiddleCenter);
    Place(caption->gameObject(), {0.5f, 0}, {0.5f, 0}, {880, 50}, {0, 30});
    ui.headlineText = headline;
}

/// The badge and countdown at the top left, the close button at the top right.
void BuildTopBar(Transform& panel, RewardedAdPanel& ui) {
    Image* badge = AddImage(panel, "AdBadge", "Notice/Button", kBadgeColour);
    Place(badge->gameObject(), {0, 1}, {0, 1}, {110, 64}, {40, -40});
    Text* badgeLabel =
        AddLabel(badge->transform(), "Label", "AD", 34, Text::Alignment::MiddleCenter);
    Stretch(badgeLabel->gameObject(), 12);
    Text* countdown = LightLabel(panel, "Countdown", 38, Text::Alignment::MiddleLeft);
    Place(countdown->gameObject(), {0, 1}, {0, 1}, {420, 64}, {170, -40});

    Image* closeFace = AddImage(panel, "CloseButton", "Menu/Button", kCloseColour, true);
    Place(closeFace->gameObject(), {1, 1}, {1, 1}, {90, 90}, {-40, -28});
    Text* closeLabel =
        AddLabel(closeFace->transform(), "Label", "X", 44, Text::Alignment::MiddleCenter);
    Stretch(closeLabel->gameObject(), 14);
    ui.countdownText = countdown;
    ui.closeButton = closeFace->gameObject().AddComponent<Button>();
}

/// The reward line, what closing does, and the progress bar, up from the bottom edge.
void BuildBottom(Transform& panel, RewardedAdPanel& ui) {
    Text* reward = LightLabel(panel, "Reward", 40, Text::Alignment::MiddleCenter);
    Place(reward->gameObject(), {0.5f, 0}, {0.5f, 0}, {1000, 60}, {0, 160});
    Text* note = LightLabel(panel, "Note", 30, Text::Alignment::MiddleCenter, kDimText);
    Place(note->gameObject(), {0.5f, 0}, {0.5f, 0}, {1000, 50}, {0, 100});

    Image* track = AddImage(panel, "ProgressTrack", "Menu/SliderTrack", kTrackColour);
    Place(track->gameObject(), {0, 0}, {1, 0}, {0.5f, 0}, {-160, 24}, {0, 44});
    Image* fill = AddImage(track->transform(), "ProgressFill", "Menu/SliderFill", kFillColour);
    // Grows from the left edge as its right anchor follows the video; the panel moves it.
    Place(fill->gameObject(), {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    ui.rewardText = reward;
    ui.noteText = note;
    ui.progressFill = fill;
}

}  // namespace

RewardedAdPanel* BuildAdPanel(SandboxAdNetwork& network) {
    GameObject* canvas = CreateUIObject("AdCanvas");
    canvas->AddComponent<Canvas>()->sortOrder = kAdSortOrder;
    // The backdrop takes every pointer, so nothing of the game beneath can be pressed.
    Image* backdrop =
        AddImage(canvas->transform(), "AdPanel", "Ad/Backdrop", kBackdropColour, true);
    GameObject& panel = backdrop->gameObject();
    Stretch(panel, 0);

    auto* ui = canvas->AddComponent<RewardedAdPanel>();
    ui->network = &network;
    ui->panel = &panel;
    BuildTopBar(panel.transform(), *ui);
    BuildVideo(panel.transform(), *ui);
    BuildBottom(panel.transform(), *ui);
    panel.SetActive(false);
    network.SetPanel(ui);
    return ui;
}

}  // namespace aero
