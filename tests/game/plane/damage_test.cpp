/*
 * Follows the player's plane through hits, healing and death in the game scene. A test sets the
 * health directly, calls the plane's damage or heal method, and then reads what was announced,
 * what was spawned and which tweens run. Death is a sequence in time: the lethal hit starts a
 * fire, and 2.75 seconds later come the explosion and the end of the run. Several tests therefore
 * note the time of the hit and step the clock to just before or after that moment. The lists of
 * reports and spawns are shared by the whole fixture, so a test with several cases clears the ones
 * it checks.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/mouse.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/time/time.h"
#include "engine/tween/tweens.h"
#include "game/controls/plane_input_actions.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data.h"
#include "game/plane/plane_data_list.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/plane_models.h"
#include "support/spawn_probe.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

using Damage = std::pair<int, int>;  // OnPlayerDamage's maximum and current health

/// The game scene with the player's plane on a 100-health record; its effects and bullets come
/// from probe templates, and every damage and heal announcement is recorded.
class DamageTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        record.id = "damage";
        record.visualModel = &PlaneModels::Get("damage_test", 1);
        record.maxForwardSpeed = 250;
        record.yRotationSpeed = 90;
        record.accelaration = 4;
        record.decelaration = 3;
        record.damageMultiplier = 1;
        record.maxHealth = 100;
        record.bulletCooldownTime = 0.5f;
        record.missileCooldownTime = 20;
        record.numberOfBulletFired = 1;
        // The list gets its own copy of the record, so a later change to `record` does not reach
        // the plane.
        planes.list = {std::make_shared<PlaneData>(record)};

        // A plane that the scene already brought is reused; otherwise one is built and given a
        // frame to start before it is touched.
        plane = PlaneController::Instance;
        if (plane == nullptr) {
            plane = BuildPlayerPlane(events(), planes);
            Frames(1);
        }
        plane->InstantiateNewPlane(*planes.list[0]);
        // From here on the plane spawns probes in place of real effects and shots, each kind
        // writing to its own list, so that a test can count them and read where they appeared.
        plane->fxFireworkDamageEffect = &Probe("HitProbe", hits);
        plane->fxHealEffect = &Probe("HealProbe", heals);
        plane->fire = &Probe("FireProbe", fires);
        plane->explosion = &Probe("ExplosionProbe", explosions);
        plane->bulletTemplate = &Probe("BulletProbe", bullets);
        plane->missileTemplate = &Probe("MissileProbe", missiles);
        events().OnPlayerDamage.AddListener(nullptr, [this](int maxHealth, int health) {
            damages.emplace_back(maxHealth, health);
        });
        events().OnHealthIncrease.AddListener(nullptr,
                                              [this](int health) { healths.push_back(health); });
    }

    // The template keeps a reference to `log`, so the list has to live as long as the template
    // does. Holding templates by unique_ptr keeps their addresses fixed while `probes` grows,
    // which matters because the plane stores pointers to them.
    const ObjectTemplate& Probe(std::string name, std::vector<Spawned>& log) {
        probes.push_back(std::make_unique<ObjectTemplate>(
            std::move(name),
            [&log](GameObject& root) { root.AddComponent<SpawnProbe>()->log = &log; }));
        return *probes.back();
    }

    void StartRun() {
        manager().ChangeState(GameStates::GameStarted);
        Frames(1);
    }
    void Until(double time) { clock.Until(time); }
    // Press and release each get a frame of their own, so the input system sees both changes. A
    // click therefore moves the game on by two frames.
    void Click() {
        engine.Service<InputSystem>().GetMouse().Press("leftButton");
        Frames(1);
        engine.Service<InputSystem>().GetMouse().Release("leftButton");
        Frames(1);
    }
    // Looked up anew on each call, because instantiating a plane replaces the model.
    Transform& Model() { return plane->visual->transform(); }

    PlaneData record;
    PlaneDataList planes;
    PlaneController* plane = nullptr;
    std::vector<std::unique_ptr<ObjectTemplate>> probes;
    std::vector<Spawned> hits, heals, fires, explosions, bullets, missiles;
    std::vector<Damage> damages;
    std::vector<int> healths;
};

TEST_F(DamageTest, AcceptedHitsTakeHealthShakeTheModelSpawnTheHitEffectAndReport) {
    struct Case {
        int health, hit;
        int expectedHealth;
        std::vector<Damage> reported;
    };
    // Health stops at 0, so a hit of 80 on 70 leaves 0 and not -10. A hit of 0 on a living plane
    // still counts as accepted: it reports the unchanged 55, shakes the model and spawns the
    // effect.
    const Case cases[] = {
        {100, 30, 70, {{100, 70}}},
        {70, 80, 0, {{100, 0}}},  // the lethal hit still reports, with 0
        {0, 10, 0, {}},           // a hit on 0 health is ignored
        {55, 0, 55, {{100, 55}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "hit of " << c.hit << " on " << c.health);
        // The lethal case leaves delayed calls waiting, and an accepted hit leaves the shake
        // running. Both are removed here, so that the checks below see only what this case's hit
        // caused.
        plane->CancelInvoke();
        Tweens::Kill(Model());
        Model().SetLocalRotation(Quaternion::Identity());
        plane->currentHealth = c.health;
        plane->isDead = false;  // each case is a plane as a run starts it
        plane->transform().SetPosition({1, 2, 3});
        damages.clear();
        hits.clear();

        plane->ReduceHealth(c.hit);
        EXPECT_EQ(plane->currentHealth, c.expectedHealth);
        EXPECT_THAT(damages, ElementsAreArray(c.reported));
        // An empty expected report marks a hit that must be ignored, and then neither the shake
        // nor the effect may appear.
        const bool accepted = !c.reported.empty();
        EXPECT_EQ(Tweens::IsTweening(Model()), accepted) << "the model's shake";
        ASSERT_EQ(hits.size(), accepted ? 1u : 0u) << "the hit effect";
        if (accepted) {
            EXPECT_EQ(hits[0].position, Vector3(1, 2, 3));
            EXPECT_EQ(hits[0].parent, nullptr);
        }
    }
    plane->CancelInvoke();
}

TEST_F(DamageTest, TheShakeSwingsAboutXAndZOnlyForOneSecondAndSettlesBack) {
    Frames(1);   // the fresh model starts (and bobs) on the menu...
    StartRun();  // ...and hits come during a run, when the bob has stopped
    plane->currentHealth = 100;
    plane->ReduceHealth(10);
    float maxX = 0.f, maxY = 0.f, maxZ = 0.f;
    // Stops one frame short of the full second, while the shake still runs; the two frames after
    // the loop then carry it past its end, whatever the rounding.
    for (int f = 0; f < 59; ++f) {
        Frames(1);
        const Vector3 angles = Model().LocalEulerAngles();
        // DeltaAngle folds the angle around zero: a tilt read as 350 degrees becomes -10, and its
        // size 10. Without it a small negative swing would look huge.
        maxX = std::max(maxX, std::fabs(Mathf::DeltaAngle(0.f, angles.x)));
        maxY = std::max(maxY, std::fabs(Mathf::DeltaAngle(0.f, angles.y)));
        maxZ = std::max(maxZ, std::fabs(Mathf::DeltaAngle(0.f, angles.z)));
    }
    EXPECT_GT(maxX, 3.f);
    EXPECT_LE(maxX, 10.01f);
    EXPECT_GT(maxZ, 3.f);
    EXPECT_LE(maxZ, 10.01f);
    EXPECT_LT(maxY, 0.5f) << "no swing about the vertical";
    Frames(2);
    EXPECT_FALSE(Tweens::IsTweening(Model()));
    EXPECT_LT(Quaternion::Angle(Model().LocalRotation(), Quaternion::Identity()), 0.01f);
}

TEST_F(DamageTest, TheLethalHitEndsTheRunTwoPointSevenFiveSecondsLaterAndNothingReportsAfterIt) {
    StartRun();
    plane->currentHealth = 70;
    damages.clear();
    // Taken before the hit, because the times checked below are measured from it.
    const double hitAt = clock.Now();
    plane->ReduceHealth(80);
    EXPECT_THAT(damages, ElementsAre(Damage{100, 0}));
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0].parent, &plane->transform()) << "the fire rides on the plane";

    // The dying plane flies on, fires, and ignores further hits.
    const Vector3 before = plane->transform().Position();
    Frames(30);
    EXPECT_NE(plane->transform().Position(), before);
    Click();
    EXPECT_EQ(bullets.size(), 1u);
    plane->ReduceHealth(10);
    EXPECT_EQ(plane->currentHealth, 0);
    EXPECT_THAT(damages, ElementsAre(Damage{100, 0}));
    EXPECT_EQ(fires.size(), 1u);

    // Tweens running at the death are stopped where they are, not completed.
    Tweens::Scale(Model(), 3.f, 10.f);
    // Both tweens start about half a second after the hit and need ten seconds, so at 2.75 s they
    // are little more than a fifth done. A scale above 1 then shows that they ran, and one below 3
    // that they were not completed.
    Tweens::Scale(plane->transform(), 3.f, 10.f);

    // Stops one frame before the end is due, where nothing may have happened yet; the single frame
    // after these checks crosses the moment.
    Until(hitAt + 2.75 - 1.0 / 60.0);
    EXPECT_THAT(states, ElementsAre("GameStarted"));
    EXPECT_THAT(explosions, IsEmpty());
    EXPECT_TRUE(plane->visual->ActiveSelf());
    Frames(1);
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded"));
    ASSERT_EQ(explosions.size(), 1u);
    EXPECT_EQ(explosions[0].position, plane->transform().Position());
    EXPECT_EQ(explosions[0].parent, nullptr);
    EXPECT_FALSE(plane->visual->ActiveSelf()) << "the model is hidden";
    EXPECT_FALSE(plane->inputActions->Controller().enabled());
    for (Transform* node : {&Model(), &plane->transform()}) {
        EXPECT_FALSE(Tweens::IsTweening(*node)) << node->gameObject().Name();
        EXPECT_GT(node->LocalScale().x, 1.f) << node->gameObject().Name();
        EXPECT_LT(node->LocalScale().x, 3.f) << node->gameObject().Name();
    }

    plane->ReduceHealth(10);
    // Longer than the 2.75 s of the death sequence, so a second sequence started by the late hit
    // would show in the states.
    Seconds(3);
    EXPECT_THAT(damages, ElementsAre(Damage{100, 0})) << "nothing after the death either";
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded"));
}

TEST_F(DamageTest, HealingClampsAtMaximumAndReportsOnlyWhenItChangedTheHealth) {
    struct Case {
        int health, heal;
        int expectedHealth;
        std::vector<int> reported;
    };
    // 90 + 25 would be 115 and is cut to 100. A heal at full health changes nothing, so it brings
    // neither a report nor an effect.
    const Case cases[] = {
        {90, 25, 100, {100}},
        {100, 25, 100, {}},
        {40, 10, 50, {50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "heal of " << c.heal << " on " << c.health);
        plane->currentHealth = c.health;
        plane->transform().SetPosition({4, 5, 6});
        healths.clear();
        heals.clear();

        plane->IncreaseHealth(c.heal);
        EXPECT_EQ(plane->currentHealth, c.expectedHealth);
        EXPECT_THAT(healths, ElementsAreArray(c.reported));
        ASSERT_EQ(heals.size(), c.reported.size()) << "the heal effect";
        if (!heals.empty()) {
            EXPECT_EQ(heals[0].position, Vector3(4, 5, 6));
            EXPECT_EQ(heals[0].parent, nullptr);
        }
    }
    EXPECT_THAT(damages, IsEmpty());
}

TEST_F(DamageTest, AHealDuringTheDyingPhaseShowsButTheRunStillEnds) {
    StartRun();
    plane->currentHealth = 5;
    const double hitAt = clock.Now();
    plane->ReduceHealth(5);
    Seconds(1);
    plane->IncreaseHealth(10);
    EXPECT_EQ(plane->currentHealth, 10);
    EXPECT_THAT(healths, ElementsAre(10));
    // The heal came at 1 s and left the plane with 10 health, but the end set off by the lethal
    // hit is still due at 2.75 s.
    Until(hitAt + 2.75);
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded"));
}

// The healed health must not let hits through: a second death sequence would end the next run
// when its explosion came.
TEST_F(DamageTest, AfterAHealWhileDyingNoHitCountsUntilTheNextRun) {
    StartRun();
    plane->currentHealth = 5;
    plane->ReduceHealth(5);
    Seconds(1);
    plane->IncreaseHealth(10);
    // Equal to the healed health, so if this hit were accepted it would be a second lethal one.
    plane->ReduceHealth(10);
    Seconds(2);
    // Three seconds after the lethal hit the run is over, and hits are still ignored although the
    // health stands at 10.
    plane->ReduceHealth(10);
    EXPECT_EQ(plane->currentHealth, 10);
    EXPECT_THAT(damages, ElementsAre(Damage(plane->maxHealth, 0))) << "only the lethal hit reports";

    StartRun();
    // Outlasts the 2.75 s of a death, so a sequence left over from the last run would add a second
    // GameEnded here.
    Seconds(4);
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded", "GameStarted"));
    // The new run has refilled the health and accepts hits again, so 100 becomes 90.
    plane->ReduceHealth(10);
    EXPECT_EQ(plane->currentHealth, plane->maxHealth - 10);
}

TEST_F(DamageTest, AMissileLockedLessThanTheLaunchWaitBeforeTheDeathNeverLaunches) {
    StartRun();
    plane->currentHealth = 10;
    const double hitAt = clock.Now();
    plane->ReduceHealth(10);
    // Waits until the launch can no longer come before the death: a missile locked now would leave
    // 0.25 s after the run's end.
    Until(hitAt + 2.75 - plane->missileLaunchWaitTime + 0.25);

    GameObject* enemy = GameObject::Create("Enemy");
    enemy->SetLayer(GameLayers::kEnemy);
    enemy->AddComponent<SphereCollider>(1.f);
    enemy->transform().SetPosition(plane->transform().Position() + plane->transform().Forward());
    // The enemy was moved after its collider was added and no frame has passed since, so its place
    // is brought up to date before the plane looks for a target.
    PhysicsWorld::Current().SyncTransforms();
    // Sets the last shot exactly one cooldown back, so that the cooldown does not refuse this
    // shot.
    plane->lastMissileShootTime = Time::Now() - plane->missileCooldownTime;
    plane->ShootMissile();
    // The time changes only if a target was locked. Without this check, an empty missile list
    // could just mean that no lock took place.
    ASSERT_EQ(plane->lastMissileShootTime, Time::Now()) << "locked during the dying phase";

    Seconds(plane->missileLaunchWaitTime + 0.5);
    EXPECT_THAT(states, ElementsAre("GameStarted", "GameEnded"));
    EXPECT_THAT(missiles, IsEmpty());
}

}  // namespace
}  // namespace aero::test
