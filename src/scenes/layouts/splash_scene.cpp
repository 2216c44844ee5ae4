/*
 * Builds the splash scene: background, plane picture, title and a loading bar on one canvas. A
 * separate SplashScreenPlaneAnim object is given the picture and the bar to drive, while a
 * SplashCurtain on the canvas shares the same bar. SplashSceneDefinition passes the build function
 * on with the scene's name and index, so nothing is created until that function is called.
 */
#include "scenes/layouts/splash_scene.h"

#include <memory>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/screens/splash_curtain.h"
#include "game/screens/splash_screen_plane_anim.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using UiBuilder::AddImage;

constexpr int kSplashBuildIndex = 0;
// Short, so that the menu takes input within 0.8 s of launch on a slow machine: the window and
// the first frame take about 0.2 s there, and the game scene's first frame a few hundredths.
constexpr float kGrowSeconds = 0.5f;
constexpr Color kBackColour = Color::White();  // the sky gradient carries its own colours
constexpr Color kTrackColour{0.16f, 0.18f, 0.24f, 0.35f};
constexpr Color kBarColour = UiBuilder::kGold;
// Far above the orders used by the other overlays, such as 50 for the reward fly-ins.
constexpr int kCurtainSortOrder = 1000;

}  // namespace

void BuildSplashScene(Scene&) {
    GameObject* canvasObject = CreateUIObject("SplashCanvas");
    canvasObject->AddComponent<Canvas>();
    Transform& screen = canvasObject->transform();

    Image* back = AddImage(screen, "Background", "Splash/Background", kBackColour);
    UiBuilder::Place(back->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* plane = AddImage(screen, "Plane", "Splash/Plane", Color::White());
    // The rectangle is kept because the animation needs it further down.
    RectTransform& picture = UiBuilder::Place(plane->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                              {0.5f, 0.5f}, {640, 400}, {0, 60});

    Text* title =
        UiBuilder::AddLabel(screen, "Title", "AEROLANCET", 120, Text::Alignment::MiddleCenter);
    UiBuilder::Place(title->gameObject(), {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f}, {1400, 160},
                     {0, -150});

    Image* track = AddImage(screen, "LoadingBar", "Splash/BarTrack", kTrackColour);
    // The pivot is the centre, so the track covers heights 142 to 178 above the bottom edge.
    UiBuilder::Place(track->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {900, 36}, {0, 160});
    Image* fill = AddImage(track->transform(), "Fill", "Splash/BarFill", kBarColour);
    UiBuilder::Place(fill->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* bar = track->gameObject().AddComponent<Slider>();
    bar->fillRect = RectTransform::Of(fill->gameObject());
    // The bar only displays progress, so the player must not be able to drag it.
    bar->interactable = false;
    bar->SetValueWithoutNotify(0.f);
    // The fill was just stretched over the whole track, so the visuals are refreshed to match the
    // value of 0 before the bar is first seen.
    bar->UpdateVisuals();

    // Sits on its own object outside the canvas and reaches the bar and the picture through plain
    // pointers, so both must exist by now.
    auto* anim = GameObject::Create("SplashScreenPlaneAnim")->AddComponent<SplashScreenPlaneAnim>();
    anim->startPos = Vector3::Zero();
    anim->time = kGrowSeconds;
    anim->loadingBar = bar;
    anim->picture = &picture;

    auto* curtain = canvasObject->AddComponent<SplashCurtain>();
    curtain->loadingBar = bar;
    // Over the start menu's canvases while it lingers.
    canvasObject->GetComponent<Canvas>()->sortOrder = kCurtainSortOrder;
}

SceneDefinition SplashSceneDefinition() {
    return {kSplashSceneName, kSplashBuildIndex, {}, BuildSplashScene};
}

}  // namespace aero
