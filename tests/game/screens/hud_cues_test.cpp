#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/camera_brain.h"
#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/physics/sphere_collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/combat/enemy_roster.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_controller.h"
#include "game/screens/controls_hint.h"
#include "game/screens/enemy_markers.h"
#include "game/screens/hit_flash.h"
#include "game/screens/hud_clearance.h"
#include "game/screens/view_projection.h"
#include "scenes/config/game_layers.h"

namespace aero::test {
namespace {

constexpr Vector2 kCanvas{1920.f, 1080.f};

TEST(EnemyMarkersTest, AMarkSitsWhereTheLineFromTheCentreCrossesTheInsetEdgeAndPointsAlongIt) {
    struct Case {
        Vector2 point;
        Vector2 position;
        float angle;
    };
    // Inset 50: the marks run along x 50 to 1870 and y 50 to 1030.
    const Case cases[] = {
        {{3000, 540}, {1870, 540}, 0.f},
        {{-400, 540}, {50, 540}, 180.f},
        {{960, -500}, {960, 50}, -90.f},
        {{960, 5000}, {960, 1030}, 90.f},
        // Along the diagonal of the canvas the top edge is met first, short of the corner.
        {{2880, 1620}, {960 + 490 * 1920.f / 1080.f, 1030}, 29.357753f},
        {{-960, -540}, {960 - 490 * 1920.f / 1080.f, 50}, -150.642247f},
    };
    for (const Case& c : cases) {
        const EnemyMarkers::Mark mark = EnemyMarkers::MarkFor(c.point, kCanvas, 50.f);
        EXPECT_NEAR(mark.position.x, c.position.x, 0.01f) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(mark.position.y, c.position.y, 0.01f) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(mark.angle, c.angle, 1e-3f) << c.point.x << ", " << c.point.y;
    }
}

TEST(EnemyMarkersTest, AMarkLandingOnAPanelMovesInAlongItsLineUntilClear) {
    // A clock at the top centre and a corner panel at the top left, as the display has them.
    const std::vector<Rect> panels{{800, 900, 320, 180}, {0, 800, 400, 280}};
    struct Case {
        Vector2 point;
        Vector2 position;
    };
    const Case cases[] = {
        // Straight up: in under the clock.
        {{960, 5000}, {960, 900}},
        // Up and a little right: the line enters the clock through its bottom edge.
        {{1060, 5000}, {960 + 100 * 360.f / 4460.f, 900}},
        // Far to the upper left: the corner panel, entered through its right edge.
        {{-2000, 3000}, {400, 540 + 2460 * 560.f / 2960.f}},
        // Clear of both: the edge as ever.
        {{3000, 540}, {1870, 540}},
    };
    for (const Case& c : cases) {
        const EnemyMarkers::Mark mark = EnemyMarkers::MarkFor(c.point, kCanvas, 50.f, panels);
        EXPECT_NEAR(mark.position.x, c.position.x, 0.01f) << c.point.x << ", " << c.point.y;
        EXPECT_NEAR(mark.position.y, c.position.y, 0.01f) << c.point.x << ", " << c.point.y;
        const Vector2 d = c.point - kCanvas * 0.5f;
        EXPECT_NEAR(mark.angle, std::atan2(d.y, d.x) * Mathf::Rad2Deg, 1e-3f)
            << "still pointing at it";
    }
}

TEST(HitFlashTest, AHitShowsOnTheEdgeItsDirectionLeansToMost) {
    struct Case {
        Vector2 towards;
        HitFlash::Side side;
    };
    const Case cases[] = {
        {{-1, 0}, HitFlash::Side::Left},      {{1, 0.2f}, HitFlash::Side::Right},
        {{0.3f, -1}, HitFlash::Side::Bottom}, {{-0.9f, 1}, HitFlash::Side::Top},
        {{1, 1}, HitFlash::Side::Right},  // a tie reads as the side
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HitFlash::SideFor(c.towards), c.side) << c.towards.x << ", " << c.towards.y;
    }
}

/// The shipped scene in a run, with the cues of its in-game display.
class HudCuesTest : public GameFlowTest {
  protected:
    void StartRun() {
        manager().ChangeState(GameStates::GameStarted);
        Frames(2);
    }
    const OutputCamera& Camera() { return CameraBrain::Current().Output(); }
    Vector3 Player() { return PlaneController::Instance->transform().Position(); }
    /// A world point at the plane's depth that the camera shows at canvas point `at`.
    Vector3 WorldAt(Vector2 at) {
        const OutputCamera& camera = Camera();
        const Vector3 local = Quaternion::Inverse(camera.rotation) * (Player() - camera.position);
        const float aspect = kCanvas.x / kCanvas.y;
        const float size = camera.lens.orthographicSize;
        const Vector3 offset{(at.x / kCanvas.x * 2 - 1) * size * aspect,
                             (at.y / kCanvas.y * 2 - 1) * size, local.z};
        return camera.position + camera.rotation * offset;
    }
    /// A stand-in enemy plane the roster lists, as a spawned plane lists itself.
    GameObject& FakeEnemy() {
        GameObject* enemy = GameObject::Create("FakeEnemy");
        EnemyRoster::Instance->activeEnemiesList.emplace_back(enemy);
        return *enemy;
    }
};

TEST_F(HudCuesTest, TheViewIsCentredOnThePlaneAndEveryEnemyOffScreenHasAnArrowPointingAtIt) {
    StartRun();
    Seconds(8);
    ASSERT_TRUE(Camera().hasCamera);
    ASSERT_TRUE(Camera().lens.orthographic);
    const auto player = ViewProjection::ToCanvas(Camera(), Player(), kCanvas);
    ASSERT_TRUE(player.has_value());
    // The follow camera trails the plane a little, never by a screen.
    EXPECT_NEAR(player->x, kCanvas.x / 2, 200.f);
    EXPECT_NEAR(player->y, kCanvas.y / 2, 200.f);

    GameObject& far = FakeEnemy();
    far.transform().SetPosition(WorldAt({kCanvas.x * 3, kCanvas.y / 2}));
    Frames(1);
    auto* markers = engine.FindObjectOfType<EnemyMarkers>();
    ASSERT_NE(markers, nullptr);
    int offScreen = 0;
    for (const Vector2 point : ViewProjection::EnemyPoints(kCanvas)) {
        offScreen += ViewProjection::OnCanvas(point, kCanvas, -markers->markerSize / 2) ? 0 : 1;
    }
    EXPECT_GE(offScreen, 1);
    EXPECT_EQ(markers->ShownCount(), offScreen);
    bool rightEdge = false;
    for (const Ref<Image>& marker : markers->Markers()) {
        if (!marker || !marker->gameObject().ActiveSelf()) {
            continue;
        }
        const Vector3 at = marker->transform().Position();
        // Every arrow lies on the inset edge ...
        const float inset = markers->edgeInset;
        const bool onEdge = std::abs(at.x - inset) < 1 ||
                            std::abs(at.x - (kCanvas.x - inset)) < 1 ||
                            std::abs(at.y - inset) < 1 || std::abs(at.y - (kCanvas.y - inset)) < 1;
        EXPECT_TRUE(onEdge) << at.x << ", " << at.y;
        // ... and points away from the centre, through itself.
        const Vector3 pointing = marker->transform().Rotation() * Vector3::Right();
        const Vector2 outwards = Vector2{at.x, at.y} - kCanvas * 0.5f;
        EXPECT_NEAR(std::atan2(pointing.y, pointing.x), std::atan2(outwards.y, outwards.x), 1e-3f);
        rightEdge = rightEdge || (std::abs(at.x - (kCanvas.x - inset)) < 1 &&
                                  std::abs(pointing.x - 1.f) < 0.01f);
    }
    EXPECT_TRUE(rightEdge) << "the plane three screens to the right has an arrow pointing right";

    manager().ChangeState(GameStates::GameEnded);
    EXPECT_EQ(markers->ShownCount(), 0) << "the display is hidden, and its arrows with it";
}

TEST_F(HudCuesTest, AHitGlowsOnTheSideItCameFromAndFades) {
    ClearTheSkies();
    StartRun();
    Seconds(2);
    auto* flash = engine.FindObjectOfType<HitFlash>();
    ASSERT_NE(flash, nullptr);
    const auto glows = [&] {
        std::string lit;
        for (auto side : {HitFlash::Side::Left, HitFlash::Side::Right, HitFlash::Side::Bottom,
                          HitFlash::Side::Top}) {
            lit += flash->Glow(side) == flash->peakAlpha ? 'X' : flash->Glow(side) > 0 ? 'x' : '.';
        }
        return lit;
    };
    const Vector2 centre = kCanvas * 0.5f;

    // Nothing tells where it came from: every edge, at half strength.
    flash->HandlePlayerDamage(100, 90);
    EXPECT_EQ(glows(), "xxxx");
    Seconds(flash->flashSeconds + 0.1);
    EXPECT_EQ(glows(), "....");
    EXPECT_FALSE(flash->edges[0]->gameObject().ActiveSelf()) << "a glow at rest is not drawn";

    // The nearest enemy plane, below the player on screen.
    GameObject& enemy = FakeEnemy();
    enemy.transform().SetPosition(WorldAt({centre.x + 100, centre.y - 400}));
    flash->HandlePlayerDamage(100, 80);
    EXPECT_EQ(glows(), "..X.");
    EXPECT_TRUE(flash->edges[2]->gameObject().ActiveSelf());
    Seconds(flash->flashSeconds + 0.1);

    // A shot flying rightwards across the screen came in from the left, wherever the planes are.
    GameObject* shot = GameObject::Create("Shot");
    shot->SetLayer(GameLayers::kEnemyProjectile);
    shot->AddComponent<SphereCollider>(0.3f)->SetIsTrigger(true);
    const Vector3 right = WorldAt({centre.x + 200, centre.y}) - WorldAt(centre);
    shot->transform().SetPositionAndRotation(Player(), Quaternion::LookRotation(right));
    flash->HandlePlayerDamage(100, 70);
    EXPECT_EQ(glows(), "X...");
}

TEST_F(HudCuesTest, TheFirstRunShowsTheControlsOfTheDeviceInUseOnce) {
    InputSystem& input = InputSystem::Current();
    const auto press = [&](const char* control) {
        input.QueueValue(control, 1.f);
        Frames(1);
        input.QueueValue(control, 0.f);
        Frames(1);
    };
    auto* hint = engine.FindObjectOfType<ControlsHint>();
    ASSERT_NE(hint, nullptr);
    const auto shown = [&] { return hint->panel->ActiveInHierarchy() ? hint->text->text : ""; };
    EXPECT_EQ(shown(), "");

    press("<Gamepad>/start");  // starts the run
    ASSERT_EQ(manager().gameStates, GameStates::GameStarted);
    EXPECT_EQ(shown(), ControlsHint::TextFor(ControlsHint::Device::Gamepad));
    press("<Keyboard>/w");
    EXPECT_EQ(shown(), ControlsHint::TextFor(ControlsHint::Device::KeyboardMouse))
        << "the hint follows the device in the player's hands";
    Seconds(hint->showSeconds);
    EXPECT_EQ(shown(), "");

    manager().ChangeState(GameStates::GameEnded);
    manager().ChangeState(GameStates::MainMenu);
    press("<Keyboard>/enter");
    ASSERT_EQ(manager().gameStates, GameStates::GameStarted);
    EXPECT_EQ(shown(), "") << "only the first run after launch";
}

TEST_F(HudCuesTest, APanelOverAPlaneFadesUntilThePlaneHasLeft) {
    ClearTheSkies();
    StartRun();
    Seconds(1);
    auto* clearance = engine.FindObjectOfType<HudClearance>();
    ASSERT_NE(clearance, nullptr);
    // The third panel is the clock, top-centre.
    const RectTransform& clockPanel = *clearance->panels.at(2);
    const auto corners = clockPanel.WorldCorners();
    const Vector2 under{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    const Image& face = *clockPanel.gameObject().GetComponent<Image>();
    EXPECT_EQ(clearance->Opacity(2), 1.f);
    EXPECT_EQ(face.color.a, 1.f) << "opaque while nothing is beneath";

    GameObject& enemy = FakeEnemy();
    for (int frame = 0; frame < 30; ++frame) {
        enemy.transform().SetPosition(WorldAt(under));
        Frames(1);
    }
    EXPECT_EQ(clearance->Opacity(2), clearance->fadedAlpha);
    EXPECT_NEAR(face.color.a, clearance->fadedAlpha, 1e-6f);
    EXPECT_EQ(clearance->Opacity(0), 1.f) << "the coin panel has nothing beneath it";

    enemy.transform().SetPosition(WorldAt(kCanvas * 0.5f) + Vector3{0, -1000, 0});
    Seconds(clearance->fadeSeconds + 0.1);
    EXPECT_EQ(clearance->Opacity(2), 1.f);
    EXPECT_EQ(face.color.a, 1.f);
}

}  // namespace
}  // namespace aero::test
