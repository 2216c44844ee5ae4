#include "scenes/layouts/start_menu_screen.h"

#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/screens/canvas_switch_button.h"
#include "game/screens/orientation_layout.h"
#include "game/screens/settings_panel_ui.h"
#include "game/screens/start_ui.h"
#include "scenes/layouts/screens.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddButton;
using UiBuilder::AddImage;
using UiBuilder::AddLabel;
using UiBuilder::Place;

constexpr Color kPanelColour = UiBuilder::kPanel;
constexpr Color kInkColour = UiBuilder::kInk;
constexpr Color kStartColour = UiBuilder::kPrimary;
constexpr Color kButtonColour = UiBuilder::kSecondary;
constexpr Color kTrackColour = UiBuilder::kTrack;
constexpr Color kFillColour = UiBuilder::kGold;

constexpr const char* kInstaUrl = "https://www.instagram.com/";
constexpr const char* kTwitterUrl = "https://twitter.com/";
constexpr const char* kGooglePlayUrl = "https://play.google.com/store/apps";

void Stretch(GameObject& object, Vector2 inset) {
    RectTransform& rect = *RectTransform::Of(object);
    rect.SetAnchors({0, 0}, {1, 1});
    rect.SetSizeDelta({-2 * inset.x, -2 * inset.y});
    rect.SetAnchoredPosition({0, 0});
}

/// A captioned horizontal slider from 0.001 to 1, at 1.
Slider* AddVolumeSlider(Transform& panel, const char* name, const char* caption, float y) {
    Text* label = AddLabel(panel, "Caption", caption, 34, Text::Alignment::MiddleCenter);
    label->alignment = Text::Alignment::MiddleLeft;
    Place(label->gameObject(), {0.5f, 0.5f}, {0, 0.5f}, {200, 60}, {-300, y});

    Image* track = AddImage(panel, name, "Menu/SliderTrack", kTrackColour, true);
    Place(track->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {360, 36}, {110, y});
    Image* fill = AddImage(track->transform(), "Fill", "Menu/SliderFill", kFillColour, false);
    Stretch(fill->gameObject(), {0, 0});
    Image* handle = AddImage(track->transform(), "Handle", "Menu/SliderHandle", kInkColour, false);
    RectTransform& handleRect = *RectTransform::Of(handle->gameObject());
    // The slider stretches the handle over the track's height (36): 12 more makes a 48 circle.
    handleRect.SetSizeDelta({48, 12});

    auto* slider = track->gameObject().AddComponent<Slider>();
    slider->fillRect = RectTransform::Of(fill->gameObject());
    slider->handleRect = &handleRect;
    slider->SetMinValue(SettingsPanelUI::kMinVolume);
    slider->SetMaxValue(1.f);
    slider->SetValueWithoutNotify(1.f);
    slider->UpdateVisuals();
    return slider;
}

struct ScreenLink {
    const char* name;
    const char* caption;
    CanvasID screen;
    Color colour;
};

constexpr ScreenLink kScreenLinks[] = {
    {"LeaderboardButton", "LEADERBOARD", CanvasID::LEADERBOARD, {0.55f, 0.38f, 0.86f}},
    {"ShopButton", "PLANE SHOP", CanvasID::SHOP, kButtonColour},
    {"InventoryButton", "INVENTORY", CanvasID::INVENTORY, {0.3f, 0.68f, 0.3f}},
    {"CoinGemShopButton", "GEM SHOP", CanvasID::COINGEMSHOP, {0.9f, 0.3f, 0.46f}},
};
constexpr Vector2 kLinkSize{300, 84};
constexpr float kLinkGap = 14.f;

/// Where the settings panel opens: above its own button at the bottom-left in landscape; in
/// portrait above the screen links, over the parked plane, which it may hide while open.
constexpr Vector2 kPanelCorner{50, 345};
constexpr Vector2 kPortraitPanelCorner{50, 660};

/// The buttons to the other menu screens: a column in the bottom-right corner in landscape, right
/// of START and under the goal panel; in portrait, where START fills the bottom's middle, a
/// two-by-two block just above START, below the parked plane, which it would otherwise cover.
void AddScreenLinks(GameObject& root, GameObject& settingsPanel) {
    auto* layout = root.AddComponent<OrientationLayout>();
    layout->entries.push_back({RectTransform::Of(settingsPanel),
                               {{0, 0}, {0, 0}, kPanelCorner},
                               {{0, 0}, {0, 0}, kPortraitPanelCorner}});
    const int count = static_cast<int>(std::size(kScreenLinks));
    for (int i = 0; i < count; ++i) {
        const ScreenLink& link = kScreenLinks[i];
        Button* button = AddButton(root.transform(), link.name, link.caption, link.colour,
                                   {0.5f, 0.5f}, kLinkSize, {0, 0}, 30);
        button->gameObject().AddComponent<CanvasSwitchButton>()->canvasToSwitchTo = link.screen;
        const float fromBottom = static_cast<float>(count - 1 - i) * (kLinkSize.y + kLinkGap);
        const float column = i % 2 == 0 ? -1.f : 1.f;
        const float row = i < 2 ? 1.f : 0.f;
        layout->entries.push_back(
            {RectTransform::Of(button->gameObject()),
             {{1, 0}, {1, 0}, {-40, 40 + fromBottom}},
             {{0.5f, 0}, {0.5f, 0}, {column * (kLinkSize.x + kLinkGap) / 2, 440 + row * 110}}});
    }
}

}  // namespace

StartUI* BuildStartMenu(Transform& startMenuScreen, std::shared_ptr<AudioMixer> mixer) {
    GameObject* root = CreateUIObject("StartUI", &startMenuScreen);
    // Held inactive until wired, so the behaviours wake with their fields set.
    root->SetActive(false);
    Stretch(*root, {0, 0});
    Transform& area = root->transform();

    Button* start =
        AddButton(area, "StartButton", "START", kStartColour, {0.5f, 0}, {420, 150}, {0, 250}, 64);
    Button* settings = AddButton(area, "SettingsButton", "SETTINGS", kButtonColour, {0, 0},
                                 {260, 100}, {180, 110}, 34);

    // Clear of START below it and of the goal panel at the top right on every window shape from
    // portrait to ultra-wide, and low enough to stay under the stats header's strip on a
    // 2560 × 1080 screen (935 units).
    Image* panelFace = AddImage(area, "SettingsPanel", "Menu/Panel", kPanelColour, true);
    GameObject& panel = panelFace->gameObject();
    Place(panel, {0, 0}, {0, 0}, {740, 470}, kPanelCorner);
    Text* title =
        AddLabel(panel.transform(), "Title", "SETTINGS", 44, Text::Alignment::MiddleCenter);
    Place(title->gameObject(), {0.5f, 1}, {0.5f, 1}, {440, 70}, {0, -20});
    Slider* sfx = AddVolumeSlider(panel.transform(), "SfxVolumeSlider", "SOUND", 80);
    Slider* music = AddVolumeSlider(panel.transform(), "MusicVolumeSlider", "MUSIC", -20);
    Button* close = AddButton(panel.transform(), "CloseButton", "X", kStartColour, {1, 1}, {80, 80},
                              {-56, -56}, 40);
    Button* insta = AddButton(panel.transform(), "InstaButton", "INSTAGRAM", kButtonColour,
                              {0.5f, 0}, {224, 80}, {-236, 80}, 22);
    Button* twitter = AddButton(panel.transform(), "TwitterButton", "TWITTER", kButtonColour,
                                {0.5f, 0}, {224, 80}, {0, 80}, 22);
    Button* googlePlay = AddButton(panel.transform(), "GooglePlayButton", "GOOGLE PLAY",
                                   kButtonColour, {0.5f, 0}, {224, 80}, {236, 80}, 22);

    auto* panelUI = panel.AddComponent<SettingsPanelUI>();
    panelUI->sfxVolumeSlider = sfx;
    panelUI->musicVolumeSlider = music;
    panelUI->sfxMixer = mixer;
    panelUI->musicMixer = mixer;
    panelUI->instaButton = insta;
    panelUI->twitterButton = twitter;
    panelUI->googlePlayButton = googlePlay;
    panelUI->instaUrl = kInstaUrl;
    panelUI->twitterUrl = kTwitterUrl;
    panelUI->googlePlayUrl = kGooglePlayUrl;
    panel.SetActive(false);

    AddScreenLinks(*root, panel);

    auto* startUI = root->AddComponent<StartUI>();
    startUI->startButton = start;
    startUI->settingsPanel = &panel;
    startUI->settingsButton = settings;
    startUI->closeButton = close;
    startUI->sfxVolumeSlider = sfx;
    startUI->musicVolumeSlider = music;
    startUI->sfxMixer = mixer;
    startUI->musicMixer = std::move(mixer);
    root->SetActive(true);
    return startUI;
}

void BuildStartMenuScreen(const ScreenSite& site) {
    BuildStartMenu(site.screen, Engine::Current().Service<AudioSystem>().GameMixer());
}

}  // namespace aero
