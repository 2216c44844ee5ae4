/*
 * Checks how a Rigidbody moves its object: by velocity and gravity, by spin, by queued kinematic
 * moves, and in relation to activation and trigger detection. Each test sets the body's public
 * fields, advances the Engine, and then reads the pose back from the transform. Motion happens in
 * fixed steps of 0.02 s, so the expected values follow from counting steps, whatever the length of
 * the frames passed to Step.
 */
#include "engine/physics/rigidbody.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "trigger_recorder.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

// The tolerance is applied to each axis separately, not to the distance between the points.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual;
}

TEST(Rigidbody, IntegratesAtTheFixedStepWhateverTheFrameRate) {
    struct Case {
        const char* name;
        Vector3 velocity;
        bool useGravity;
        bool isKinematic;
        double frame;
        Vector3 after1s;
    };
    // Gravity adds to the velocity before the move of each step: after n steps of dt the drop is
    // g dt^2 n(n + 1) / 2, 5.0031 for fifty steps.
    const Case cases[] = {
        {"constant velocity, 60 fps", {3, 0, -1}, false, false, 1.0 / 60.0, {3, 0, -1}},
        {"constant velocity, one long frame", {3, 0, -1}, false, false, 1.0, {3, 0, -1}},
        {"gravity", {0, 0, 0}, true, false, 1.0 / 50.0, {0, -5.0031f, 0}},
        {"kinematic ignores velocity and gravity", {3, 0, 0}, true, true, 1.0 / 60.0, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new engine for each row starts the clock at zero again, which the loop below relies
        // on.
        Engine engine;
        GameObject* object = GameObject::Create("body");
        auto* body = object->AddComponent<Rigidbody>();
        body->velocity = c.velocity;
        body->useGravity = c.useGravity;
        body->isKinematic = c.isKinematic;
        // Sixty additions of 1/60 may end just short of 1. The slack of 1e-9 keeps such a rounding
        // error from adding a whole extra frame of motion.
        while (engine.Clock() < 1.0 - 1e-9) {
            engine.Step(c.frame);
        }
        // In the gravity row the first step sets the speed to 9.81 * 0.02 = 0.1962 and at once
        // moves the body 0.0039 down. Moving before accelerating would give 4.8069 after fifty
        // steps, well outside the tolerance.
        ExpectNear(object->transform().Position(), c.after1s, 1e-3f);
    }
}

TEST(Rigidbody, SpinsAboutAWorldAxisAndTakesMovesAtTheNextStep) {
    Engine engine;
    GameObject* object = GameObject::Create("body");
    object->transform().SetRotation(Quaternion::Euler(30, 0, 0));
    auto* body = object->AddComponent<Rigidbody>();
    // Angular velocity is in radians per second, while AngleAxis below takes degrees.
    body->angularVelocity = {0, Mathf::PI / 2, 0};  // a quarter turn per second about up
    for (int i = 0; i < 50; ++i) {
        FixedStep(engine);
    }
    // The world turn multiplies from the left. With the factors swapped, the body would spin about
    // its own tilted up axis.
    const Quaternion expected =
        Quaternion::AngleAxis(90, Vector3::Up()) * Quaternion::Euler(30, 0, 0);
    EXPECT_LT(Quaternion::Angle(object->transform().Rotation(), expected), 0.05f);

    body->angularVelocity = Vector3::Zero();
    body->isKinematic = true;
    // Both moves are only queued here; the next fixed step applies them together.
    body->MovePosition({1, 2, 3});
    body->MoveRotation(Quaternion::Identity());
    EXPECT_EQ(object->transform().Position(), Vector3::Zero()) << "not before the step";
    FixedStep(engine);
    EXPECT_EQ(object->transform().Position(), Vector3(1, 2, 3));
    EXPECT_LT(Quaternion::Angle(object->transform().Rotation(), Quaternion::Identity()), 0.01f);

    body->isKinematic = false;
    body->velocity = {1, 0, 0};
    // The velocity set above would carry an active body 0.02 along x in this step.
    object->SetActive(false);
    FixedStep(engine);
    EXPECT_EQ(object->transform().Position(), Vector3(1, 2, 3)) << "inactive bodies stay put";
}

// The rows build on one another, so their order matters. Deactivating the parent has no effect
// until the body is attached to it, and attaching then stops the body although its own active flag
// is still set.
TEST(Rigidbody, MovesExactlyWhileActiveInTheHierarchy) {
    Engine engine;
    GameObject* parent = GameObject::Create("parent");
    GameObject* object = GameObject::Create("body");
    auto* body = object->AddComponent<Rigidbody>();
    body->velocity = {1, 0, 0};
    const auto step = static_cast<float>(Engine::kFixedDeltaTime);
    // Each change, then whether one fixed step should move the body.
    const std::vector<std::pair<std::function<void()>, bool>> cases = {
        {[] {}, true},
        {[&] { object->SetActive(false); }, false},
        {[&] { object->SetActive(true); }, true},
        {[&] { parent->SetActive(false); }, true},
        {[&] { object->transform().SetParent(&parent->transform()); }, false},
        {[&] { parent->SetActive(true); }, true},
        {[&] {
             // Off and on again before a step must leave the body moving once per step: being
             // stepped twice would show as 0.04 instead of 0.02.
             parent->SetActive(false);
             parent->SetActive(true);
         },
         true},
        {[&] { object->transform().SetParent(nullptr); }, true},
        {[&] {
             object->SetActive(false);
             object->SetActive(true);
             object->SetActive(false);
         },
         false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        cases[i].first();
        // Read after the change, so that a shift caused by the change itself would not count as
        // movement.
        const float before = object->transform().Position().x;
        FixedStep(engine);
        const float moved = object->transform().Position().x - before;
        EXPECT_NEAR(moved, cases[i].second ? step : 0.f, 1e-5f) << "case " << i;
    }
}

TEST(Rigidbody, MovesBeforeDetectionSoAnEntryComesInTheStepOfArrival) {
    // Declared before the engine and so destroyed after it: the recorder keeps a pointer to this
    // vector.
    std::vector<std::string> journal;
    Engine engine;
    auto* zone = AddBody<SphereCollider>("zone", {0, 0, 0}, 1.0f);
    zone->SetIsTrigger(true);
    zone->gameObject().AddComponent<TriggerRecorder>(journal);
    auto* missile = AddBody<SphereCollider>("missile", {-2.2f, 0, 0}, 0.5f);
    missile->gameObject().AddComponent<Rigidbody>()->velocity = {40, 0, 0};  // 0.8 per step
    // The radii sum to 1.5. The missile starts 2.2 away and arrives at 1.4, so detection that ran
    // before the move would find nothing in this step.
    FixedStep(engine);
    EXPECT_THAT(journal, ElementsAre("zone <- missile")) << "at x = -1.4 after the first step";
}

}  // namespace
}  // namespace aero::test
