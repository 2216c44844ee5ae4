/*
 * Flies the player's plane in the game scene and checks its movement, its steering input, the
 * figures it takes from a record, and what each game state does to it. Runs are started and ended
 * through the game manager, whose state events switch the plane's input set on and off and reset
 * its pose and health. Movement tests write the steering value or speed limits directly and step
 * the clock; input tests press keys on the real input system instead. The plane flies on a sphere
 * around the origin, so most positions are judged by their distance from it and their direction.
 */
#include "game/plane/plane_controller.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/math/mathf.h"
#include "game/controls/plane_input_actions.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_data_list.h"
#include "scenes/templates/plane_models.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

// Builds a complete record. The gun count goes both to the model and to the number of bullets, so
// the two agree, and the model's name comes from the id, which a later test uses to recognise it.
std::shared_ptr<PlaneData> Record(std::string id, float speed, int health, int guns) {
    auto data = std::make_shared<PlaneData>();
    data->id = id;
    data->planeName = id;
    data->visualModel = &PlaneModels::Get("test_" + id, guns);
    data->maxForwardSpeed = speed;
    data->yRotationSpeed = 90;
    data->accelaration = 4;
    data->decelaration = 3;
    data->damageMultiplier = 1;
    data->maxHealth = health;
    data->bulletCooldownTime = 0.5f;
    data->missileCooldownTime = 20;
    data->numberOfBulletFired = guns;
    return data;
}

/// The game scene with the player's plane flying a known record.
class PlaneControllerTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        ClearTheSkies();
        planes.list = {Record("trident", 250, 120, 3), Record("dart", 199, 60, 1)};
        // The scene may bring its own plane; otherwise it is built here as the scene would.
        plane = PlaneController::Instance;
        if (plane == nullptr) {
            plane = BuildPlayerPlane(events(), planes);
            Frames(1);
        }
        // Applied even to a plane that the scene brought, so that each test starts from the same
        // record.
        plane->InstantiateNewPlane(*planes.list[0]);
        ASSERT_EQ(manager().activePlaneController.Get(), plane);
    }

    // No frame passes here, so the state's immediate effects can be checked before the plane
    // moves.
    void StartRun() { manager().ChangeState(GameStates::GameStarted); }
    // The distance from the origin at which the plane flies, with its height counted from the
    // world's surface.
    float Radius() const { return plane->worldRadius + plane->flyHeight; }
    Transform& Model() const { return plane->visual->transform(); }
    Keyboard& Keys() { return engine.Service<InputSystem>().GetKeyboard(); }

    PlaneDataList planes;
    PlaneController* plane = nullptr;
};

TEST_F(PlaneControllerTest, ItWaitsAtTheOriginOnTheMenuAndTheFirstStepLandsAlongTheNose) {
    Frames(30);
    EXPECT_EQ(plane->transform().Position(), Vector3::Zero()) << "no flight on the menu";
    ASSERT_GT(Radius(), 0.f);
    StartRun();
    Frames(1);
    const Vector3 p = plane->transform().Position();
    EXPECT_NEAR(p.x, 0.f, 1e-4f);
    EXPECT_NEAR(p.y, 0.f, 1e-4f);
    // The first step leaves the origin along +z and is put onto the sphere, so the plane lands at
    // (0, 0, radius) however short the step was.
    EXPECT_NEAR(p.z, Radius(), 1e-3f);
}

TEST_F(PlaneControllerTest, ItStaysOnTheFlightSphereEveryStepAtAnySpeedAndSteering) {
    StartRun();
    for (const float speed : {0.5f, 5.f, 31.f, 300.f, 5000.f}) {
        for (const float h : {-1.f, -0.5f, 0.f, 0.3f, 1.f}) {
            // With both limits equal the speed cannot drift during the 40 steps, whichever way the
            // steering would change it. At 5000 a single frame covers about 83 units, and the step
            // must still end on the sphere.
            plane->minForwardSpeed = plane->maxForwardSpeed = speed;
            plane->horizontalInputValue = h;
            for (int step = 0; step < 40; ++step) {
                Frames(1);
                const Transform& t = plane->transform();
                const Vector3 n = t.Position().Normalized();
                SCOPED_TRACE(::testing::Message() << "speed " << speed << ", h " << h << ", step "
                                                  << step << ", at " << t.Position());
                // The tolerance grows with the radius, as the rounding error of a float does.
                ASSERT_NEAR(t.Position().Magnitude(), Radius(), Radius() * 1e-5f);
                ASSERT_NEAR(Vector3::Dot(t.Up(), n), 1.f, 1e-4f) << "levelled";
                ASSERT_NEAR(Vector3::Dot(t.Forward(), n), 0.f, 1e-3f) << "tangent";
            }
        }
    }
}

TEST_F(PlaneControllerTest, TurningSpeedsUpAndFlyingNearlyStraightSlowsDown) {
    StartRun();
    Frames(1);
    struct Case {
        float h;
        float change;  // per second
    };
    // The border lies at a steering size of 0.25 and belongs to turning: 0.24 loses 3 per second,
    // or 0.05 a frame, and 0.25 gains 4, or about 0.067 a frame. The sign makes no difference.
    const Case cases[] = {{0.f, -3.f},  {0.24f, -3.f}, {-0.24f, -3.f},
                          {0.25f, 4.f}, {-0.25f, 4.f}, {1.f, 4.f}};
    // Well inside the limits, so neither clamps the step.
    const float between = (plane->minForwardSpeed + plane->maxForwardSpeed) / 2.f;
    for (const Case& c : cases) {
        // Set back for each case, so that one case's change does not add to the next.
        plane->planeForwardVelocity = between;
        plane->horizontalInputValue = c.h;
        Frames(1);
        EXPECT_FLOAT_EQ(plane->planeForwardVelocity, between + c.change / 60.f) << "h " << c.h;
    }

    plane->horizontalInputValue = 0.f;
    // Twelve seconds take off up to 36, more than this record's top speed of about 31, so the
    // lower limit is reached. The extra second then shows that the speed rests on it.
    Seconds(12);
    EXPECT_EQ(plane->planeForwardVelocity, plane->minForwardSpeed);
    Seconds(1);
    EXPECT_EQ(plane->planeForwardVelocity, plane->minForwardSpeed) << "and stays there";

    plane->horizontalInputValue = 1.f;
    Seconds(12);
    EXPECT_EQ(plane->planeForwardVelocity, plane->maxForwardSpeed);
    Seconds(1);
    EXPECT_EQ(plane->planeForwardVelocity, plane->maxForwardSpeed) << "and stays there";
}

TEST_F(PlaneControllerTest, TheRecordSetsTheFiguresTheMappedTopSpeedAndTheGunPoints) {
    struct Case {
        float recordSpeed, flightSpeed;
        int guns;
    };
    // The expected speeds lie on a straight line: 30 at a record speed of 199, plus about 0.020576
    // for each unit above it. For 250 that is 30 + 51 * 0.020576 = 31.0494.
    const Case cases[] = {
        {199, 30.f, 1}, {250, 31.0494f, 3}, {300, 32.0782f, 2}, {220, 30.4321f, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.recordSpeed << " Kmph, " << c.guns << " guns");
        const auto record = Record("speed" + std::to_string(c.guns), c.recordSpeed, 75, c.guns);
        record->yRotationSpeed = 123;
        // Lowered first, so that the refill to the new maximum can be seen.
        plane->currentHealth = 3;
        plane->InstantiateNewPlane(*record);
        EXPECT_NEAR(plane->maxForwardSpeed, c.flightSpeed, 1e-4f);
        EXPECT_EQ(plane->maxHealth, 75);
        EXPECT_EQ(plane->currentHealth, 75) << "full health";
        EXPECT_EQ(plane->yRotationSpeed, 123.f);
        EXPECT_EQ(plane->acceleration, 4.f);
        EXPECT_EQ(plane->decelaration, 3.f);
        EXPECT_EQ(plane->numberOfBullets, c.guns);
        ASSERT_EQ(plane->pivots.size(), static_cast<std::size_t>(c.guns));
        if (c.guns == 1) {
            EXPECT_EQ(plane->pivots[0].Get(), &plane->transform()) << "fires from the plane itself";
        }
        // Skipped for a single gun, which has no pivot of its own. Names count from 1 while the
        // list counts from 0, so entry 0 has to be Pivot1.
        for (int i = 0; c.guns > 1 && i < c.guns; ++i) {
            ASSERT_NE(plane->pivots[i].Get(), nullptr) << i;
            EXPECT_EQ(plane->pivots[i]->gameObject().Name(), "Pivot" + std::to_string(i + 1));
            EXPECT_EQ(plane->pivots[i]->Parent(), &Model());
        }
    }
    EXPECT_EQ(plane->damageMultiplier, 1.f) << "the player always takes damage at factor 1";
}

TEST_F(PlaneControllerTest, PositiveSteeringTurnsRightAndNegativeLeft) {
    StartRun();
    for (const float h : {1.f, -1.f, 0.5f}) {
        // Puts the plane on top of the sphere, level, with its nose along +z and its right along
        // +x.
        plane->transform().SetPositionAndRotation({0, Radius(), 0}, Quaternion::Identity());
        // Clears the smoothed turn left by the previous direction, which would otherwise carry
        // into this one.
        plane->smoothedTurnSpeed = plane->turnSmoothV = plane->totalTurnAngle = 0.f;
        plane->horizontalInputValue = h;
        Frames(30);
        // Seen from above (looking down -y) the nose swings from +z towards +x: clockwise.
        const float towardsRight = Vector3::Dot(plane->transform().Forward(), Vector3::Right());
        // Multiplying by the steering lets one check serve both directions: for -1 the nose swings
        // to a negative value, and the product is positive again.
        EXPECT_GT(towardsRight * h, 0.05f) << "h " << h;
        EXPECT_GT(plane->totalTurnAngle * h, 1.f) << "h " << h;
    }
}

TEST_F(PlaneControllerTest, TheModelBanksToMinusSteeringTimesMaxZRotation) {
    StartRun();
    for (const float h : {1.f, -1.f, 0.5f, 0.f}) {
        plane->horizontalInputValue = h;
        // The bank is smoothed, so it needs time to settle before it is compared. Steering of 0.5
        // to the right must end at half the maximum, with a negative sign.
        Seconds(15);
        const Vector3 angles = Model().LocalEulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(angles.z, -h * plane->maxZRotation), 0.f, 0.01f) << "h " << h;
        EXPECT_NEAR(Mathf::DeltaAngle(angles.y, 0.f), 0.f, 1e-3f) << "h " << h;
    }
}

TEST_F(PlaneControllerTest, KeysSteerThroughTheRealInputSystemAndADTogetherCancel) {
    StartRun();
    struct Step {
        const char* key;
        bool down;
        float h;
    };
    // A alone gives -1, both keys cancel to 0, and letting go of A leaves D's 1.
    const Step steps[] = {
        {"a", true, -1.f}, {"d", true, 0.f}, {"a", false, 1.f}, {"d", false, 0.f}};
    for (const Step& s : steps) {
        s.down ? Keys().Press(s.key) : Keys().Release(s.key);
        Frames(1);
        EXPECT_EQ(plane->horizontalInputValue, s.h) << (s.down ? "press " : "release ") << s.key;
    }

    // Only Horizontal's performed phase changes the value: a key held while the set goes off
    // leaves its value until the next change after a new run starts.
    Keys().Press("d");
    Frames(1);
    manager().ChangeState(GameStates::GameEnded);
    // Released while the set is off, so the plane is not told and keeps its 1.
    Keys().Release("d");
    Frames(1);
    EXPECT_EQ(plane->horizontalInputValue, 1.f);
    StartRun();
    Frames(1);
    EXPECT_EQ(plane->horizontalInputValue, 1.f);
    // D is up by now, so A alone decides and the value becomes -1, not the 0 of both keys
    // together.
    Keys().Press("a");
    Frames(1);
    EXPECT_EQ(plane->horizontalInputValue, -1.f);
}

TEST_F(PlaneControllerTest, ThrustFollowsPressAndReleaseDuringARun) {
    EXPECT_TRUE(plane->isThrustingForward) << "set on enable";
    StartRun();
    Keys().Press("w");
    Frames(1);
    // Thrust is already on when the plane is enabled, so only the release can show that the keys
    // reach it.
    Keys().Release("w");
    Frames(1);
    EXPECT_FALSE(plane->isThrustingForward);
    Keys().Press("w");
    Frames(1);
    EXPECT_TRUE(plane->isThrustingForward);
}

TEST_F(PlaneControllerTest, OnTheMenuThePlaneHearsNothingWhileEnterStillStartsARun) {
    Keys().Press("d");
    Keys().Press("w");
    engine.Service<InputSystem>().GetMouse().Press("leftButton");
    Frames(1);
    // W was pressed and released entirely on the menu, so thrust must stay as it was.
    Keys().Release("w");
    Frames(1);
    EXPECT_EQ(plane->horizontalInputValue, 0.f);
    EXPECT_TRUE(plane->isThrustingForward) << "no canceled phase from a set never enabled";
    EXPECT_FALSE(plane->inputActions->Controller().enabled());

    // Enter has to work while the plane's own set is off, since starting the run is what switches
    // that set on.
    Keys().Press("enter");
    Frames(1);
    EXPECT_THAT(states, ElementsAre("GameStarted"));
    EXPECT_TRUE(plane->inputActions->Controller().enabled());
    EXPECT_EQ(plane->horizontalInputValue, 0.f) << "D went down before the set was on";
}

TEST_F(PlaneControllerTest, EachStateSetsTheInputThePoseAndTheHealth) {
    // Far below the record's 120, so the refill at the start of the run can be seen.
    plane->currentHealth = 5;
    StartRun();
    EXPECT_TRUE(plane->inputActions->Controller().enabled());
    EXPECT_EQ(plane->currentHealth, 120) << "full health at the start of a run";
    plane->horizontalInputValue = 1.f;
    Seconds(2);
    const float speed = plane->planeForwardVelocity;
    EXPECT_GT(speed, plane->minForwardSpeed);

    manager().ChangeState(GameStates::GameEnded);
    EXPECT_FALSE(plane->inputActions->Controller().enabled());
    const Vector3 wreck = plane->transform().Position();
    Seconds(1);
    EXPECT_EQ(plane->transform().Position(), wreck) << "no flight after the run";

    // Leaves the model hidden and tilted, so that the return to the menu has both to undo.
    plane->visual->SetActive(false);
    Model().SetLocalEulerAngles({0, 0, 30});
    manager().ChangeState(GameStates::MainMenu);
    EXPECT_EQ(plane->transform().Position(), Vector3::Zero());
    EXPECT_EQ(plane->transform().Rotation(), Quaternion::Identity());
    EXPECT_EQ(Model().Position(), Vector3::Zero());
    EXPECT_EQ(Model().Rotation(), Quaternion::Identity());
    EXPECT_TRUE(plane->visual->ActiveSelf()) << "shown again";
    EXPECT_FALSE(plane->inputActions->Controller().enabled());

    StartRun();
    // An exact comparison is possible because no frame has passed since the run started; the
    // return to the menu reset the pose but not the speed.
    EXPECT_EQ(plane->planeForwardVelocity, speed) << "speed carries over to the next run";
}

TEST_F(PlaneControllerTest, ChoosingAnotherPlaneOnTheMenuReplacesTheModelAtOnce) {
    GameObject* oldModel = plane->visual.Get();
    plane->currentHealth = 1;
    const PlaneData& dart = *planes.list[1];
    // The choice is made through the record itself, and the plane must answer within the call: the
    // checks up to the next frame run without the clock moving.
    dart.Interaction();

    EXPECT_EQ(plane->data, &dart);
    ASSERT_NE(plane->visual.Get(), nullptr);
    EXPECT_NE(plane->visual.Get(), oldModel);
    EXPECT_EQ(plane->visual->Name(), "test_dart");
    EXPECT_EQ(Model().Parent(), &plane->transform());
    // The replaced object still exists until the frame ends, so it has to be inactive already, or
    // two models would show for a frame.
    EXPECT_FALSE(oldModel->ActiveInHierarchy()) << "out of sight at once";
    EXPECT_EQ(plane->currentHealth, 60);
    ASSERT_EQ(plane->pivots.size(), 1u);
    EXPECT_EQ(plane->pivots[0].Get(), &plane->transform());

    // The raw pointer must not be followed once the frame has run. The Ref is taken while the
    // object still exists and turns false when it is destroyed.
    const Ref<GameObject> old(oldModel);
    Frames(1);
    EXPECT_FALSE(old) << "gone at the end of the frame";
    EXPECT_EQ(plane->transform().ChildCount(), 1);
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

// Switches the plane's object off and on and counts the handlers on each event that the plane
// listens to. A handler left behind by a disable would run twice after the next enable, so the
// counts have to fall by one and come back to the same number in each cycle. The last part checks
// the effect in play: a disabled plane ignores the menu's reset, and after being enabled again it
// can be steered.
TEST_F(PlaneControllerTest, WhileDisabledItHearsNothingAndEachEnableLeavesOneOfEachHandler) {
    ControllerActions controller = plane->inputActions->Controller();
    struct Phase {
        const char* name;
        // A function and not a number, because the count is read again after each switch.
        std::function<std::size_t()> count;
    };
    const Phase phases[] = {
        {"OnGameStateChange", [&] { return events().OnGameStateChange.ListenerCount(); }},
        {"Horizontal performed", [&] { return controller.Horizontal().performed.Count(); }},
        {"Fire performed", [&] { return controller.Fire().performed.Count(); }},
        {"MissileFire performed", [&] { return controller.MissileFire().performed.Count(); }},
        {"ForwardThrust started", [&] { return controller.ForwardThrust().started.Count(); }},
        {"ForwardThrust canceled", [&] { return controller.ForwardThrust().canceled.Count(); }},
    };
    std::vector<std::size_t> enabled;
    for (const Phase& phase : phases) {
        // The starting counts serve as the measure, so the test does not depend on how many other
        // listeners an event has; the plane accounts for exactly one of them.
        enabled.push_back(phase.count());
    }

    GameObject& object = plane->gameObject();
    // Repeated, so that a handler gained in each round would add up and show.
    for (int cycle = 0; cycle < 3; ++cycle) {
        object.SetActive(false);
        for (std::size_t i = 0; i < std::size(phases); ++i) {
            EXPECT_EQ(phases[i].count(), enabled[i] - 1)
                << phases[i].name << " while disabled, cycle " << cycle;
        }
        object.SetActive(true);
        for (std::size_t i = 0; i < std::size(phases); ++i) {
            EXPECT_EQ(phases[i].count(), enabled[i])
                << phases[i].name << " after re-enabling, cycle " << cycle;
        }
    }

    object.SetActive(false);
    StartRun();
    // Away from the origin, so that a reset to it by the menu state would be noticed.
    plane->transform().SetPosition({3, 0, 4});
    manager().ChangeState(GameStates::MainMenu);
    EXPECT_EQ(plane->transform().Position(), Vector3(3, 0, 4)) << "a disabled plane is not parked";
    object.SetActive(true);
    StartRun();
    // Pressed only after the run has started, since a key that went down before the set was on
    // would not be heard.
    Keys().Press("d");
    Frames(2);
    EXPECT_EQ(plane->horizontalInputValue, 1.f) << "steering reaches the re-enabled plane";
}

}  // namespace
}  // namespace aero::test
