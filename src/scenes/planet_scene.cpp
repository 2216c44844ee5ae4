/*
 * Builds the planet viewer scene from the shape and colour settings files and supplies the
 * definition it is registered by. The planet's radius, read from the shape settings, sets both
 * where the rig starts and the radius given to Player, so the two agree. Player receives the rig,
 * the model and the camera as separate transforms, while PlanetViewer receives the planet and the
 * status label.
 */
#include "scenes/planet_scene.h"

#include <memory>

#include "engine/camera/virtual_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/planet/planet.h"
#include "game/planet/planet_settings_file.h"
#include "game/planet/planet_viewer.h"
#include "game/planet/player.h"
#include "scenes/config/game_data.h"
#include "scenes/layouts/ui_builder.h"

namespace aero {
namespace {

using namespace PlanetGeneration;

// Low enough to read as facets, high enough for the coasts to hold their shape.
constexpr int kStartResolution = 64;
// Used for the rig's starting position and for Player's flyHeight; keep both on this constant, or
// the plane starts at another height than the one Player is given.
constexpr float kFlyHeight = 1.6f;
constexpr float kCameraAbove = 15.0f;
constexpr float kPlaneScale = 0.3f;
constexpr const char* kPlaneModel = "plane_kestrel";
constexpr Color kLabelColour{1.f, 1.f, 1.f};

void AddLabels(PlanetViewer& viewer) {
    GameObject* canvasObject = CreateUIObject("PlanetCanvas");
    canvasObject->AddComponent<Canvas>();
    Transform& screen = canvasObject->transform();
    Text* help = UiBuilder::AddLabel(
        screen, "Keys", "A / D  steer     N  new continents     - / =  resolution     M  faces", 34,
        Text::Alignment::MiddleCenter);
    help->color = kLabelColour;
    UiBuilder::Place(help->gameObject(), {0.5f, 0}, {0.5f, 0}, {1800, 60}, {0, 50});
    // Created empty and handed to the viewer below, unlike the help text, which is fixed here. Its
    // pivot is its top edge, so it covers 45 to 105 units below the top of the canvas.
    Text* status = UiBuilder::AddLabel(screen, "Status", "", 30, Text::Alignment::MiddleCenter);
    status->color = kLabelColour;
    UiBuilder::Place(status->gameObject(), {0.5f, 1}, {0.5f, 1}, {1800, 60}, {0, -45});
    viewer.status = status;
}

}  // namespace

void BuildPlanetScene(Scene&) {
    const auto dir = GameDataDir() / "planet";
    auto shape = std::make_shared<ShapeSettings>(PlanetSettingsFile::LoadShape(dir / "shape.json"));
    auto colour = PlanetSettingsFile::LoadColor(dir / "color.json");
    // Copied once, so a later change to the shape settings' radius does not reach the rig or
    // Player.
    const float radius = shape->planetRadius;

    auto* planet = GameObject::Create("Planet")->AddComponent<Planet>();
    planet->resolution = kStartResolution;
    planet->shapeSettings = shape;
    planet->colorSettings = colour;

    GameObject* rig = GameObject::Create("PlanetPlayer");
    // For a radius of 10 the rig starts at z = -11.6, on the negative z side of the planet.
    rig->transform().SetPosition({0, 0, -(radius + kFlyHeight)});
    // The nose points along +y and the rig's top along -z, away from the planet's centre, so the
    // plane starts level with the surface below it.
    rig->transform().SetRotation(Quaternion::LookRotation(Vector3::Up(), Vector3::Back()));
    // The model is a child of the rig, so its scale of 0.3 leaves the rig itself at full size.
    GameObject* model = GameObject::Create(kPlaneModel, &rig->transform());
    model->transform().SetLocalScale(Vector3::One() * kPlaneScale);
    // A root object rather than a child of the rig, so it does not inherit the rig's turns; Player
    // gets its transform instead.
    GameObject* cam = GameObject::Create("PlanetCamera");
    auto* lens = cam->AddComponent<VirtualCamera>();
    lens->lens.fieldOfView = 60;
    lens->lens.nearClip = 0.1f;
    lens->lens.farClip = 400;

    auto* player = rig->AddComponent<Player>();
    player->player = &rig->transform();
    player->model = &model->transform();
    player->cam = &cam->transform();
    player->distanceAbove = kCameraAbove;
    player->speed = 2.5f;
    player->worldRadius = radius;
    player->flyHeight = kFlyHeight;
    player->turnSpeed = 90;
    player->turnSmoothTime = 0.3f;
    player->rollAngle = 35;
    player->smoothRollTime = 0.25f;

    auto* viewer = GameObject::Create("PlanetViewer")->AddComponent<PlanetViewer>();
    viewer->planet = planet;
    AddLabels(*viewer);
}

SceneDefinition PlanetSceneDefinition() {
    return {kPlanetSceneName, kPlanetSceneIndex, {}, BuildPlanetScene};
}

}  // namespace aero
