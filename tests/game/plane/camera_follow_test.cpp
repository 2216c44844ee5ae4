/*
 * Checks that the follow camera hangs over the plane on its flight sphere, shows the plane's turns
 * on screen, zooms out on the first run and cuts in from the menu under a veil. Most tests pose
 * the plane by hand with PosePlane, switch the game state with Change, and compare the rig's
 * camera with positions worked out from the sphere's radius. The last test uses a plane flown by
 * gamepad input instead, to show that its real turn angle and the camera agree. Time advances in
 * frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "camera_test_stage.h"
#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/input/input_system.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/plane/camera_switch.h"
#include "game/plane/plane_camera.h"
#include "game/plane/plane_data_list.h"
#include "scenes/config/game_data.h"
#include "scenes/templates/plane_models.h"

namespace aero::test {
namespace {

constexpr float kFlightRadius = 60.f;

// Measures the distance between the two points, so the tolerance covers all three axes together.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_LT(Vector3::Distance(actual, expected), 1e-3f)
        << what << ": " << actual << ", expected " << expected;
}

class CameraFollowTest : public CameraTestStage {
  protected:
    void SetUp() override {
        rig = BuildCameraRig(events());
        StartGame();
    }

    /// Puts the plane on the flight sphere at `radial`, tangent to it, nose along `heading`.
    void PosePlane(Vector3 radial, Vector3 heading, float totalTurnAngle = 0.f) {
        // `radial` may have any length, but `heading` must be perpendicular to it. The oblique
        // case fits: (1, 2, -2) · (2, 0, 1) = 2 + 0 - 2 = 0.
        const Vector3 up = radial.Normalized();
        plane->transform().SetPositionAndRotation(up * kFlightRadius,
                                                  Quaternion::LookRotation(heading, up));
        // Set apart from the rotation: the plane's pose does not depend on it, so a change on
        // screen is the camera's doing.
        plane->totalTurnAngle = totalTurnAngle;
    }

    Transform& Camera() const { return rig.followCamera->transform(); }
    float LensSize() const {
        return rig.followCamera->gameObject().GetComponent<VirtualCamera>()->lens.orthographicSize;
    }

    CameraRig rig;
};

TEST_F(CameraFollowTest, RightAfterARunStartsItHangsAboveThePlaneLookingStraightDownAtIt) {
    struct Case {
        const char* name;
        Vector3 radial;
        Vector3 heading;  // tangent at radial
        float distanceAbove;
    };
    const Case cases[] = {
        {"top of the sphere", {0, 1, 0}, {0, 0, 1}, 10.f},
        {"on the equator, flying up", {1, 0, 0}, {0, 1, 0}, 10.f},
        {"oblique", {1, 2, -2}, {2, 0, 1}, 10.f},
        {"higher camera", {0, -1, 0}, {1, 0, 0}, 25.f},
    };
    // For the oblique case the radial has length 3, so the plane is at (20, 40, -40) and the
    // camera, 70 from the centre, at about (23.3, 46.7, -46.7).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rig.followCamera->distanceAbove = c.distanceAbove;
        PosePlane(c.radial, c.heading);
        // No frame runs before the checks, so the camera must be in place as soon as the state
        // change returns.
        Change(GameStates::GameStarted);

        const Vector3 up = c.radial.Normalized();
        ExpectNear(Camera().Position(), plane->transform().Position() + up * c.distanceAbove,
                   "position");
        ExpectNear(Camera().Forward(), -up, "looks at the plane");
        ExpectNear(Camera().Up(), plane->transform().Forward(), "heading on top");
        // Changing to the current state does nothing, so the next case needs the menu in between
        // to start a run again.
        Change(GameStates::MainMenu);
    }
}

TEST_F(CameraFollowTest, CounterTurnsByTheTotalTurnSoThePlaneIsSeenTurning) {
    struct Case {
        float totalTurnAngle;
        // Where the plane's nose points on screen: (right, up).
        float screenX;
        float screenY;
    };
    // The nose is expected at (sin, cos) of the turn: 90° points right, and 450° is a full turn
    // more and looks the same.
    const Case cases[] = {
        {0.f, 0.f, 1.f},    {90.f, 1.f, 0.f},  {-90.f, -1.f, 0.f},
        {180.f, 0.f, -1.f}, {450.f, 1.f, 0.f}, {45.f, 0.7071f, 0.7071f},
    };
    Change(GameStates::GameStarted);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "turned " << c.totalTurnAngle);
        // The nose is the same world direction in each case, so the difference on screen comes
        // from the camera turning the other way.
        PosePlane({0, 1, 0}, {0, 0, 1}, c.totalTurnAngle);
        clock.Frames(1);
        const Vector3 nose = plane->transform().Forward();
        EXPECT_NEAR(Vector3::Dot(Camera().Right(), nose), c.screenX, 1e-4f);
        EXPECT_NEAR(Vector3::Dot(Camera().Up(), nose), c.screenY, 1e-4f);
        ExpectNear(Camera().Forward(), Vector3::Down(), "still looks straight down");
        ExpectNear(Camera().Position(), {0, kFlightRadius + 10.f, 0}, "turns in place");
    }
}

TEST_F(CameraFollowTest, ItFollowsThePlaneEveryFrameUntilTheMenu) {
    Change(GameStates::GameStarted);
    for (const Vector3 radial : {Vector3(0, 0, 1), Vector3(-1, 1, 0)}) {
        // The cross product gives a tangent heading: (0, 0, 1) × right is (0, 1, 0). It would be
        // zero for a radial along the right axis, which the list avoids.
        PosePlane(radial, Vector3::Cross(radial, Vector3::Right()));
        clock.Frames(1);
        ExpectNear(Camera().Position(), radial.Normalized() * (kFlightRadius + 10.f), "follows");
    }
    Change(GameStates::GameEnded);
    PosePlane({0, 1, 0}, {0, 0, 1});
    clock.Frames(1);
    ExpectNear(Camera().Position(), {0, kFlightRadius + 10.f, 0},
               "still follows once the run ended");
}

TEST_F(CameraFollowTest, ZoomsOutOnceAtTheFirstRunAndNotAgain) {
    clock.Seconds(3);
    EXPECT_EQ(LensSize(), 7.f) << "no zoom while the follower waits for its first run";

    Change(GameStates::GameStarted);
    // Index i holds the size after i frames, so sizes[60] is one second into the run and
    // sizes[120] two.
    std::vector<float> sizes{LensSize()};
    // Runs 30 frames past the end of the zoom to show that the size then stays put.
    for (int frame = 0; frame < 150; ++frame) {
        clock.Frames(1);
        sizes.push_back(LensSize());
    }
    EXPECT_EQ(sizes.front(), 7.f);
    for (std::size_t i = 1; i < sizes.size(); ++i) {
        EXPECT_GE(sizes[i], sizes[i - 1]) << "frame " << i;
    }
    EXPECT_GT(sizes[60], 7.5f) << "halfway";
    EXPECT_LT(sizes[60], 21.5f) << "halfway";
    EXPECT_LT(sizes[119], 22.f) << "still zooming just before 2 s";
    EXPECT_EQ(sizes[120], 22.f) << "done at 2 s";
    EXPECT_EQ(sizes.back(), 22.f);

    Change(GameStates::GameEnded);
    Change(GameStates::MainMenu);
    clock.Seconds(1);
    Change(GameStates::GameStarted);
    // Read before a frame has run, so a zoom restarted from 7 would show at once; the second that
    // follows would catch one starting later.
    EXPECT_EQ(LensSize(), 22.f) << "the second run keeps the first zoom-out's size";
    EXPECT_FALSE(Tweens::IsTweening(*rig.followCamera));
    clock.Seconds(1);
    EXPECT_EQ(LensSize(), 22.f);
}

TEST_F(CameraFollowTest, TheViewCoversTheSameWorldAcrossTheShortSideOfAnyWindow) {
    // The screen size is shared by the whole program and is put back at the end; a failed EXPECT
    // in between does not skip that.
    const Vector2 before = Canvas::ScreenSize();
    Change(GameStates::GameStarted);
    clock.Seconds(2.1);  // the zoom-out is over: 22 across the short side
    struct Case {
        Vector2 screen;
        float lensSize;  // half the height
    };
    const Case cases[] = {
        {{1280, 720}, 22.f},
        {{800, 600}, 22.f},
        {{1080, 1080}, 22.f},
        {{720, 1280}, 22.f * 1280.f / 720.f},  // portrait: 44 units across, as landscape's height
        {{1080, 2400}, 22.f * 2400.f / 1080.f},
    };
    // At 720 x 1280 the half height is 22 × 1280 / 720 ≈ 39.1, and 2 × 39.1 × 0.5625 gives 44
    // across the width.
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.x << " x " << c.screen.y);
        Canvas::SetScreenSize(c.screen.x, c.screen.y);
        clock.Frames(1);  // a resize shows in the next frame
        EXPECT_NEAR(LensSize(), c.lensSize, 1e-3f);
        // In landscape the short side is the height, so the aspect is capped at 1 and the full
        // height is measured.
        const float across = 2.f * LensSize() * std::min(c.screen.x / c.screen.y, 1.f);
        EXPECT_NEAR(across, 44.f, 1e-3f) << "world units across the short side";
    }
    Canvas::SetScreenSize(before.x, before.y);
}

TEST_F(CameraFollowTest, ARunFromTheMenuCutsToThePlaneUnderAVeilThatClears) {
    Image* veil = rig.cameraSwitch->cutVeil.Get();
    ASSERT_NE(veil, nullptr);
    EXPECT_FALSE(veil->gameObject().ActiveSelf()) << "no veil on the menu";
    // Twice, because the cut and its veil belong to each run from the menu, unlike the zoom-out,
    // which happens once.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(::testing::Message() << "run " << run);
        Change(GameStates::GameStarted);
        const CameraBrain& brain = CameraBrain::Current();
        EXPECT_FALSE(brain.IsBlending()) << "no sweep from the menu's view";
        ExpectNear(brain.Output().position, Camera().Position(), "the view is over the plane");
        ASSERT_TRUE(veil->gameObject().ActiveSelf());
        // A range and not an exact value, since the veil may already have begun to fade.
        EXPECT_LE(veil->color.a, rig.cameraSwitch->cutVeilAlpha);
        EXPECT_GT(veil->color.a, 0.5f * rig.cameraSwitch->cutVeilAlpha);
        // The extra 0.05 s is three frames of slack past the end of the fade.
        clock.Seconds(rig.cameraSwitch->cutVeilSeconds + 0.05);
        EXPECT_FALSE(veil->gameObject().ActiveSelf()) << "cleared";

        Change(GameStates::GameEnded);
        Change(GameStates::GameStarted);
        EXPECT_FALSE(veil->gameObject().ActiveSelf())
            << "a run from the end screen keeps the follow camera: nothing to cover";
        Change(GameStates::GameEnded);
        Change(GameStates::MainMenu);
        clock.Seconds(2);  // back on the stage camera for the next run
    }
}

// The follower over the player's plane as the game builds it, flown by its own input.
class CameraFollowOverThePlayerPlane : public ::testing::Test {
  protected:
    // The manager switches the program-wide log off when it wakes; other tests expect it on.
    void TearDown() override { Log::SetEnabled(true); }
};

TEST_F(CameraFollowOverThePlayerPlane, HangsAboveItAsARunStartsAndShowsARightTurnAsOne) {
    Engine engine;
    FrameClock clock(engine);
    auto& events = engine.Asset<GameEvents>();
    auto& run = engine.Asset<GameloopData>();
    run.gameEvents = &events;
    auto* manager = engine.CreateObject("GameManager")->AddComponent<GameManager>();
    manager->gameEvents = &events;
    manager->gameloopData = &run;
    const PlaneDataList planes = PlaneModels::LoadPlanes(GameDataFile("planes.json"));
    PlaneController* plane = BuildPlayerPlane(events, planes);
    const CameraRig rig = BuildCameraRig(events);
    // Lets the new objects start before the first state change.
    clock.Frames(2);

    manager->ChangeState(GameStates::GameStarted);
    clock.Frames(1);
    // A reference, so it shows the camera's later positions too; `up` is a copy from this moment,
    // and the last check works out the direction anew.
    const Transform& camera = rig.followCamera->transform();
    const Vector3 up = plane->transform().Position().Normalized();
    ExpectNear(camera.Position(), plane->transform().Position() + up * 10.f, "above the plane");
    ExpectNear(camera.Forward(), -up, "looking straight at it");

    // Queued once: the stick keeps its value through the frames of the loop below.
    engine.Service<InputSystem>().QueueValue("<Gamepad>/leftStick", Vector2(1.f, 0.f));
    // The 60 s limit ends the loop if the plane does not turn, and the ASSERT after it then
    // reports that.
    while (plane->totalTurnAngle < 90.f && clock.Now() < 60.0) {
        clock.Frames(1);
    }
    ASSERT_GE(plane->totalTurnAngle, 90.f) << "the plane turned right";
    const Vector3 nose = plane->transform().Forward();
    // The loop stops at the first frame past 90°, so the nose may be slightly beyond it; 0.99
    // allows about 8°.
    EXPECT_GT(Vector3::Dot(camera.Right(), nose), 0.99f) << "drawn pointing to the right";
    ExpectNear(camera.Position(),
               plane->transform().Position() + plane->transform().Position().Normalized() * 10.f,
               "still above the plane");
}

}  // namespace
}  // namespace aero::test
