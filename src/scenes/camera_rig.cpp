#include "scenes/camera_rig.h"

#include <memory>
#include <string>

#include "assets/sprites/ui_sprite_library.h"
#include "engine/audio/audio_listener.h"
#include "engine/camera/camera_output_follower.h"
#include "engine/camera/impulse_source.h"
#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/mobile_controls.h"
#include "game/controls/on_screen_button.h"
#include "game/controls/on_screen_joystick.h"
#include "game/plane/camera_switch.h"
#include "game/plane/plane_camera.h"

namespace aero {
namespace {

// Seen from the front-left and above, the parked plane at the origin shows its nose and one
// wing; the island field around the origin fills the background.
// Low, so the view runs out over the field to the sky and the nearest island's cliffs stay
// mostly below the frame.
constexpr Vector3 kStageCameraPosition{-6.f, 1.7f, 7.5f};
constexpr float kStageFieldOfView = 40.f;

// Canvas units on the 1920 × 1080 reference: 1080 units span a phone screen's short side, so a
// knob of 170 is a comfortable thumb target.
// The joystick, FIRE and MISSILE keep apart down to the narrowest phone in portrait (977 units).
constexpr Vector2 kJoystickCentre{260.f, 210.f};
constexpr Vector2 kJoystickTrackSize{400.f, 150.f};
constexpr float kJoystickKnobSize = 170.f;
constexpr float kJoystickRange = 115.f;  // full travel keeps the knob on its track
constexpr Vector2 kFireButtonCentre{-240.f, 220.f};
constexpr float kFireButtonSize = 220.f;
constexpr Vector2 kMissileButtonCentre{-420.f, 420.f};
constexpr float kMissileButtonSize = 170.f;
constexpr int kOverlaySortOrder = 10;  // above the in-game display, so touches reach it first
constexpr int kCutVeilSortOrder = 20;  // over every screen and control
constexpr Color kCutVeilColour{0.94f, 0.96f, 1.f, 0.f};  // cloud white

GameObject* MakeImage(std::string name, Transform& parent, Vector2 anchor, Vector2 position,
                      Vector2 size, std::shared_ptr<const Sprite> sprite, Color color) {
    GameObject* object = CreateUIObject(std::move(name), &parent);
    RectTransform& rect = *RectTransform::Of(*object);
    rect.SetAnchors(anchor, anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    auto* image = object->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = color;
    return object;
}

void AddLabel(GameObject& button, std::string caption, float fontSize) {
    GameObject* label = CreateUIObject(button.Name() + "Label", &button.transform());
    RectTransform& rect = *RectTransform::Of(*label);
    rect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rect.SetSizeDelta({0.f, 0.f});
    auto* text = label->AddComponent<Text>();
    text->text = std::move(caption);
    text->fontSize = fontSize;
    text->bold = true;
    text->alignment = Text::Alignment::MiddleCenter;
    text->color = Color::White();
    text->raycastTarget = false;  // the press belongs to the button beneath
}

}  // namespace

CameraRig BuildCameraRig(GameEvents& events) {
    CameraRig rig;

    GameObject* stage = GameObject::Create("StageCamera");
    stage->transform().SetPosition(kStageCameraPosition);
    stage->transform().LookAt(Vector3::Zero());
    rig.stageCamera = stage->AddComponent<VirtualCamera>();
    rig.stageCamera->lens.orthographic = false;
    rig.stageCamera->lens.fieldOfView = kStageFieldOfView;

    GameObject* follow = GameObject::Create("FollowCamera");
    auto* followLens = follow->AddComponent<VirtualCamera>();
    followLens->lens.orthographic = true;
    rig.followCamera = follow->AddComponent<PlaneCamera>();
    followLens->lens.orthographicSize = rig.followCamera->startOrthoSize;
    // Looking straight down, the sea lies 30 units below the lens; anything much farther is the
    // far side of the planet, which would only cost triangles.
    followLens->lens.farClip = 120.f;
    // Inactive until the first run, so the camera's start (and its zoom-out) happens then.
    follow->SetActive(false);

    // The ears of the game ride on the drawn view, so positional sounds pan as the screen shows.
    GameObject* mainCamera = GameObject::Create("MainCamera");
    mainCamera->AddComponent<CameraOutputFollower>();
    mainCamera->AddComponent<AudioListener>();

    GameObject* switcher = GameObject::Create("CameraSwitch");
    auto* impulse = switcher->AddComponent<ImpulseSource>();
    impulse->defaultStrength = 0.8f;
    rig.cameraSwitch = switcher->AddComponent<CameraSwitch>();
    rig.cameraSwitch->gameEvents = &events;
    rig.cameraSwitch->mainCamera = rig.followCamera;
    rig.cameraSwitch->stageCamera = stage;

    GameObject* veilCanvas = CreateUIObject("CameraCutVeilCanvas");
    veilCanvas->AddComponent<Canvas>()->sortOrder = kCutVeilSortOrder;
    GameObject* veil = CreateUIObject("CameraCutVeil", &veilCanvas->transform());
    RectTransform& veilRect = *RectTransform::Of(*veil);
    veilRect.SetAnchors({0.f, 0.f}, {1.f, 1.f});
    veilRect.SetSizeDelta({0.f, 0.f});
    auto* veilImage = veil->AddComponent<Image>();
    veilImage->sprite = UiSpriteLibrary::Find("Camera/CloudVeil");
    veilImage->color = kCutVeilColour;
    veilImage->raycastTarget = false;  // play goes on under it
    veil->SetActive(false);
    rig.cameraSwitch->cutVeil = veilImage;
    return rig;
}

MobileControls* BuildMobileControls(GameEvents& events) {
    const auto disc = UiSpriteLibrary::Find("MobileControls/Disc");
    const auto track = UiSpriteLibrary::Find("MobileControls/Track");

    GameObject* overlay = CreateUIObject("MobileControlCanvas");
    overlay->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
    Transform& root = overlay->transform();

    GameObject* background = MakeImage("JoystickBackground", root, {0.f, 0.f}, kJoystickCentre,
                                       kJoystickTrackSize, track, Color(0.1f, 0.12f, 0.18f, 0.35f));
    // Decorative: only the knob takes the finger.
    background->GetComponent<Image>()->raycastTarget = false;
    GameObject* knob =
        MakeImage("JoystickKnob", background->transform(), {0.5f, 0.5f}, Vector2::Zero(),
                  {kJoystickKnobSize, kJoystickKnobSize}, disc, Color(1.f, 1.f, 1.f, 0.85f));
    knob->AddComponent<OnScreenJoystick>(kJoystickControlPath)->SetMovementRange(kJoystickRange);

    GameObject* fire =
        MakeImage("FireButton", root, {1.f, 0.f}, kFireButtonCentre,
                  {kFireButtonSize, kFireButtonSize}, disc, Color(0.93f, 0.26f, 0.21f, 0.8f));
    fire->AddComponent<OnScreenButton>(kFireButtonControlPath);
    AddLabel(*fire, "FIRE", 40.f);

    GameObject* missile =
        MakeImage("MissileButton", root, {1.f, 0.f}, kMissileButtonCentre,
                  {kMissileButtonSize, kMissileButtonSize}, disc, Color(1.f, 0.7f, 0.1f, 0.8f));
    missile->AddComponent<OnScreenButton>(kMissileButtonControlPath);
    AddLabel(*missile, "MISSILE", 30.f);

    auto* controls = GameObject::Create("MobileControls")->AddComponent<MobileControls>();
    controls->gameEvents = &events;
    controls->mobileControlCanvas = overlay;
    return controls;
}

}  // namespace aero
