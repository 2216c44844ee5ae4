/*
 * Flies the planet player around a sphere of radius 10 with held keys and checks where the rig,
 * model and camera end up. The fixture wires the three transforms to the component by hand, queues
 * key values and lets the frame clock run the engine. Smoothed values are judged only after
 * several seconds, once they have settled.
 */
#include "game/planet/player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/input/keyboard.h"
#include "engine/math/mathf.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using PlanetGeneration::Player;

class PlanetPlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        GameObject* rigObject = GameObject::Create("Rig");
        rig = &rigObject->transform();
        rig->SetPosition({0, 0, -12});
        // The nose points along +y and the rig's up points away from the planet's centre. Its
        // distance of 12 is worldRadius plus flyHeight.
        rig->SetRotation(Quaternion::LookRotation(Vector3::Up(), Vector3::Back()));
        model = &GameObject::Create("Model", rig)->transform();
        cam = &GameObject::Create("Camera")->transform();
        player = rigObject->AddComponent<Player>();
        player->player = rig;
        player->model = model;
        player->cam = cam;
        player->distanceAbove = 6;
        player->speed = 4;
        player->worldRadius = 10;
        player->flyHeight = 2;
        player->turnSpeed = 90;
        player->turnSmoothTime = 0.3f;
        player->rollAngle = 30;
        player->smoothRollTime = 0.2f;
    }

    // Euler angles wrap around, so a bank of -30 may read as 330; DeltaAngle brings it back to
    // -30.
    float Bank() const { return Mathf::DeltaAngle(0, model->LocalEulerAngles().z); }
    // One call is enough to hold a key: the value stays until another is queued, so tests release
    // with 0.
    void Hold(const char* key, float value) {
        InputSystem::Current().GetKeyboard().Queue(key, value);
    }

    Engine engine;
    // Declared after the engine because it is constructed from it.
    FrameClock clock{engine};
    Transform* rig = nullptr;
    Transform* model = nullptr;
    Transform* cam = nullptr;
    Player* player = nullptr;
};

TEST_F(PlanetPlayerTest, StaysOnTheShellWithTheCameraAboveAndTangentUp) {
    for (const char* key : {"d", "a"}) {
        Hold(key, 1);
        for (int frame = 0; frame < 90; ++frame) {
            clock.Frames(1);
            ASSERT_NEAR(rig->Position().Magnitude(), 12.0f, 1e-4f) << key << " frame " << frame;
            ASSERT_NEAR(Vector3::Dot(rig->Up(), rig->Position().Normalized()), 1.0f, 1e-4f);
            // The camera sits distanceAbove over the rig: 12 + 6 = 18 from the centre.
            ASSERT_NEAR(cam->Position().Magnitude(), 18.0f, 1e-3f);
            ASSERT_NEAR(Vector3::Dot(cam->Forward(), -rig->Position().Normalized()), 1.0f, 1e-4f);
        }
        Hold(key, 0);
    }
    EXPECT_EQ(player->target.Get(), rig);
}

TEST_F(PlanetPlayerTest, FullInputReachesTheTurnRateAndBankAndReleasingSettlesBoth) {
    struct Case {
        const char* key;
        float sign;
    };
    for (const Case c : {Case{"d", 1}, Case{"a", -1}}) {
        Hold(c.key, 1);
        // More than thirteen times the longer smoothing time of 0.3 s, so both values have
        // practically arrived.
        clock.Seconds(4);
        EXPECT_NEAR(player->smoothedTurnSpeed, c.sign * 90, 0.05f) << c.key;
        EXPECT_NEAR(Bank(), c.sign * 30, 0.05f) << c.key;
        const float turned = player->totalTurnAngle;
        clock.Seconds(1);
        // At the settled rate of 90 degrees per second, one more second adds 90 degrees.
        EXPECT_NEAR(player->totalTurnAngle - turned, c.sign * 90, 0.5f) << c.key;
        Hold(c.key, 0);
        clock.Seconds(4);
        EXPECT_NEAR(player->smoothedTurnSpeed, 0, 0.05f) << c.key;
        EXPECT_NEAR(Bank(), 0, 0.05f) << c.key;
    }
}

TEST_F(PlanetPlayerTest, FliesForwardAtItsSpeed) {
    const Vector3 start = rig->Position();
    clock.Seconds(1);
    // The distance flown is the arc, angle × 12, not the straight line between the points. At
    // speed 4 the angle is 4 / 12 radians, about 19 degrees.
    const float angle = Vector3::Angle(start, rig->Position()) * Mathf::Deg2Rad;
    EXPECT_NEAR(angle * 12, 4.0f, 0.1f);
    EXPECT_GT(rig->Position().y, 0.0f) << "the nose pointed up the y axis";
}

}  // namespace
}  // namespace aero::test
