/*
 * Steps the engine one physics step at a time and follows a pooled missile from launch to its
 * return, by a hit, a timeout or a destroyed object. Launch takes an instance from the pool and at
 * once calls SetTarget, after which an enemy's missile counts in the static TotalMissleCount until
 * it leaves flight. Time moves only through Steps and Until, so each check can name the exact step
 * on which something must happen. Instances are reused and keep some settings, so the looping
 * tests clear away missiles and targets between cases.
 */
#include "game/combat/missile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/alive.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/projectile_templates.h"
#include "support/hit_log.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kStep = Engine::kFixedDeltaTime;

/// How a launcher starts the flight: the plane's short SetTarget or the ground launcher's long one.
enum class Launcher { Plane, Ground };

/// Frames of exactly one fixed step each, so the guidance's clock is known to the test.
class MissileTest : public ::testing::Test {
  protected:
    // Layers are configured before any object is made, since the hit tests depend on which layers
    // meet. The clock is then run to 1 s, so launches start from a time other than zero.
    MissileTest() {
        GameLayers::Configure();
        Until(1.0);
        // The counter is static and outlives a single test, so its value here is taken as zero for
        // Count().
        baseline = Missile::TotalMissleCount;
    }

    void Steps(int count) {
        for (int i = 0; i < count; ++i) {
            // The time is worked out from a whole number of steps instead of being added up, so
            // rounding errors do not pile up over the 60 s flights.
            engine.AdvanceTo(static_cast<double>(++step_) * kStep);
        }
    }
    void Until(double clock) {
        // The small tolerance keeps a rounding error from costing an extra step: from zero,
        // Until(1.0) runs 50 steps of 0.02 s. A time already reached runs none.
        while (Now() < clock - 1e-9) {
            Steps(1);
        }
    }
    double Now() const { return static_cast<double>(step_) * kStep; }
    /// Enemy missiles in flight that this test launched.
    int Count() const { return Missile::TotalMissleCount - baseline; }

    /// A target object; with a collider (radius 2) and health when asked.
    Transform* AddTarget(Vector3 position, int layer = GameLayers::kPlayer, bool collider = false,
                         bool health = false) {
        GameObject* target = GameObject::Create("Target");
        target->SetLayer(layer);
        target->transform().SetPosition(position);
        if (collider) {
            target->AddComponent<SphereCollider>(2.f);
        }
        if (health) {
            auto* alive = target->AddComponent<HitLog>();
            // Health starts full, so one hit of 20 must leave 80 in the damage test.
            alive->currentHealth = alive->maxHealth;
        }
        return &target->transform();
    }

    /// Spawn at the origin facing +z, then at once SetTarget, as every launcher does.
    Missile* Launch(const ObjectTemplate& source, Transform* target, bool isPlayer,
                    Launcher launcher = Launcher::Plane) {
        GameObject* instance = pool.Spawn(source, Vector3::Zero(), Quaternion::Identity());
        auto* missile = instance->GetComponent<Missile>();
        // The long call also sets lifetime, speed and turn rate, and these stay on the instance
        // when it goes back to the pool. The short call leaves whatever the instance already
        // holds, so the order of launches matters when an instance is reused.
        if (launcher == Launcher::Ground) {
            missile->SetTarget(target, isPlayer, 60, 55.f, 130.f);
        } else {
            missile->SetTarget(target, isPlayer);
        }
        return missile;
    }

    // Asks the pool, so the answer changes in the very step the missile goes back. The pointer is
    // followed, so this must not be called for a missile that has been destroyed.
    bool Flying(const Missile* missile) const { return pool.IsSpawned(missile->gameObject()); }

    /// A missile with the class's defaults, one template per launcher so that a ground launch's
    /// settings never stay on an instance that a plane's case then launches.
    const ObjectTemplate& Bare(Launcher launcher) const {
        return launcher == Launcher::Ground ? bareForGround : bareForPlanes;
    }

    // Members are initialised in the order written, so the engine exists before the pool reference
    // is taken and before the constructor body starts stepping.
    Engine engine;
    ObjectPool& pool = ObjectPool::Current();
    int baseline = 0;
    ObjectTemplate bareForPlanes{"Missile", BuildBare};
    ObjectTemplate bareForGround{"Missile", BuildBare};

  private:
    static void BuildBare(GameObject& root) {
        root.AddComponent<Rigidbody>();
        root.AddComponent<Missile>();
    }

    int step_ = 0;
};

TEST_F(MissileTest, OnlyAnEnemysMissileCountsAndOnlyWhileItFlies) {
    enum class End { Hit, Timeout, Destroyed };
    struct Case {
        const char* what;
        bool isPlayer;
        End end;
    };
    const Case cases[] = {
        {"enemy's missile that hits", false, End::Hit},
        {"enemy's missile that times out", false, End::Timeout},
        {"enemy's missile destroyed with its scene", false, End::Destroyed},
        {"player's missile that hits", true, End::Hit},
        {"player's missile that times out", true, End::Timeout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player's missiles must leave the counter alone throughout, so their expected count
        // is 0 even in flight.
        const int inFlight = c.isPlayer ? 0 : 1;
        const ObjectTemplate& source =
            c.isPlayer ? ProjectileTemplates::PlayerMissile() : ProjectileTemplates::EnemyMissile();
        const int victimLayer = c.isPlayer ? GameLayers::kEnemy : GameLayers::kPlayer;
        // A hit target waits round the launch point; the others are far ahead.
        Transform* target = c.end == End::Hit ? AddTarget({0, 0, 1}, victimLayer, true, true)
                                              : AddTarget({0, 0, 5000});
        const double launchedAt = Now();
        Missile* missile = Launch(source, target, c.isPlayer);
        EXPECT_EQ(Count(), inFlight) << "from the launch on";
        switch (c.end) {
            case End::Hit:
                // The target's sphere has radius 2 and its centre is 1 ahead, so it already
                // encloses the launch point and the first step finds the overlap.
                Steps(1);
                EXPECT_FALSE(Flying(missile));
                break;
            case End::Timeout:
                // This target has no collider, so nothing can end the flight before the 10 s are
                // up. Checking one step before the end and again on it pins the return to a single
                // step.
                Until(launchedAt + 10.0 - kStep);
                EXPECT_TRUE(Flying(missile));
                EXPECT_EQ(Count(), inFlight) << "for the whole flight";
                Steps(1);
                EXPECT_FALSE(Flying(missile));
                break;
            case End::Destroyed:
                // Destroying goes round the pool, yet the count must fall all the same; otherwise
                // a scene change would leave missiles counted that no longer exist.
                Destroy(&missile->gameObject());
                Steps(1);
                break;
        }
        EXPECT_EQ(Count(), 0) << "and no longer";
        Destroy(&target->gameObject());
        Steps(1);
    }
}

TEST_F(MissileTest, AReusedMissileCountsAgainKeepsItsLongSettingsAndIgnoresItsOldReturn) {
    // At 55 units a second a 60 s flight covers 3300 units at most, so the missile never gets
    // here.
    Transform* far = AddTarget({0, 0, 10000});
    Missile* missile = Launch(ProjectileTemplates::EnemyMissile(), far, false, Launcher::Ground);
    EXPECT_EQ(Count(), 1);
    Until(3.0);
    pool.Despawn(missile->gameObject());  // as on a hit; its own return was due at 61 s
    EXPECT_EQ(Count(), 0);
    Until(3.5);

    Missile* again = Launch(ProjectileTemplates::EnemyMissile(), far, false);
    ASSERT_EQ(again, missile) << "the pool hands the same instance out again";
    // Without a guard for this, the flight would count twice and a single return would leave the
    // counter one too high.
    again->SetTarget(far, false);  // a second call in one flight only re-aims
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(again->destroyTime, 60);
    EXPECT_FLOAT_EQ(again->_speed, 55.f);
    EXPECT_FLOAT_EQ(again->_rotateSpeed, 130.f);
    // The second flight began at 3.5 s and ends at 63.5 s. The first flight's return was due at 61
    // s, inside that span, so a return left over from it would end this flight 2.5 s early and
    // fail the check.
    Until(3.5 + 60.0 - kStep);
    EXPECT_TRUE(Flying(again)) << "the first flight's return does nothing to this one";
    EXPECT_EQ(Count(), 1);
    Steps(1);
    EXPECT_FALSE(Flying(again));
    EXPECT_EQ(Count(), 0);

    // It went back halfway through its shrink; the next flight grows from nothing all the same.
    ASSERT_EQ(Launch(ProjectileTemplates::EnemyMissile(), far, false), missile);
    Steps(1);
    // One step is a fiftieth of the growing second, so the scale must still be close to zero; a
    // scale carried over from the last flight would be far larger.
    EXPECT_LT(missile->transform().LocalScale().x, 0.05f);
    Until(Now() + 1.0);
    EXPECT_EQ(missile->transform().LocalScale(), Vector3::One());
    pool.Despawn(missile->gameObject());
}

TEST_F(MissileTest, ItGrowsInOverOneSecondAndShrinksFromOneSecondBeforeItsEnd) {
    struct Case {
        const char* what;
        Launcher launcher;
        double lifetime;
    };
    const Case cases[] = {
        {"a plane's launch keeps the template's 10 s", Launcher::Plane, 10.0},
        {"a ground launch lives 60 s", Launcher::Ground, 60.0},
    };
    Transform* far = AddTarget({0, 0, 100000});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double t0 = Now();
        Missile* missile = Launch(Bare(c.launcher), far, false, c.launcher);
        Transform& t = missile->transform();
        // The scale is zero straight after the launch, before any step, so the missile is never
        // seen at full size for a moment.
        EXPECT_EQ(t.LocalScale(), Vector3::Zero());
        Steps(1);
        EXPECT_GT(t.LocalScale().x, 0.f);
        EXPECT_LT(t.LocalScale().x, 1.f);
        Until(t0 + 1.0);
        EXPECT_EQ(t.LocalScale(), Vector3::One()) << "grown";
        // For the 60 s launch this is 59 s after t0: the missile is at full size from 1 s to 59 s,
        // part shrunk at 59.5 s and back in the pool at 60 s.
        Until(t0 + c.lifetime - 1.0);
        EXPECT_EQ(t.LocalScale(), Vector3::One()) << "the shrink begins here";
        Until(t0 + c.lifetime - 0.5);
        EXPECT_GT(t.LocalScale().x, 0.f);
        EXPECT_LT(t.LocalScale().x, 1.f);
        Until(t0 + c.lifetime - kStep);
        EXPECT_TRUE(Flying(missile));
        Steps(1);
        EXPECT_FALSE(Flying(missile));
    }
}

TEST_F(MissileTest, ThePredictionAndTheWeaveFadeAsTheMissileClosesIn) {
    struct Case {
        float distance;
        float k;
    };
    // The factor k rises in a straight line from 0 at 5 units to 1 at 100 and is held at those
    // ends. At 52.5 it is (52.5 - 5) / 95 = 0.5.
    const Case cases[] = {{200.f, 1.f}, {100.f, 1.f}, {52.5f, 0.5f}, {5.f, 0.f}, {3.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "target " << c.distance << " units away");
        Transform* target = AddTarget({0, 0, c.distance});
        target->SetRotation(Quaternion::Euler(-90.f, 0.f, 0.f));  // heading straight up
        Missile* missile = Launch(ProjectileTemplates::EnemyMissile(), target, false);
        Steps(1);  // the first step runs before the body moves
        // The lead runs along the target's nose, up to 5 units ahead: at 52.5 units away the point
        // lies 2.5 above the target.
        const Vector3 standard = target->Position() + target->Forward() * (5.f * c.k);
        // The weave follows the clock of the step just run, which is what Now() gives here. It
        // swings sideways by up to 50 units times k, so up to 25 at 52.5 units. The target is
        // pitched about the x axis and the missile faces +z, so both have their right side on +x.
        const float weave = std::cos(static_cast<float>(Now()) * 2.f);
        const Vector3 deviated = standard + Vector3::Right() * (weave * 50.f * c.k);
        EXPECT_LT(Vector3::Distance(missile->_standardPrediction, standard), 1e-4f)
            << missile->_standardPrediction << " vs " << standard;
        EXPECT_LT(Vector3::Distance(missile->_deviatedPrediction, deviated), 1e-3f)
            << missile->_deviatedPrediction << " vs " << deviated;
        // With k at zero neither the lead nor the weave may leave a remainder, or a close missile
        // would steer beside its target.
        if (c.k == 0.f) {
            EXPECT_EQ(missile->_deviatedPrediction, target->Position()) << "aims straight at it";
        }
        pool.Despawn(missile->gameObject());
        Destroy(&target->gameObject());
        Steps(1);
    }
}

TEST_F(MissileTest, ItFliesAtItsSpeedAndTurnsNoFasterThanItsRate) {
    struct Case {
        const char* what;
        Launcher launcher;
        float speed;
        float degreesPerSecond;
    };
    const Case cases[] = {
        {"template defaults", Launcher::Plane, 45.f, 95.f},
        {"ground launch", Launcher::Ground, 55.f, 130.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Far off to the right: the wanted heading stays close to 90 degrees away.
        Transform* target = AddTarget({300, 0, 0});
        Missile* missile = Launch(Bare(c.launcher), target, false, c.launcher);
        Transform& t = missile->transform();
        Steps(1);
        EXPECT_NEAR(missile->rb->velocity.Magnitude(), c.speed, 1e-3f);
        // The whole first move is along +z, so the velocity comes from the nose as it stood before
        // this step's turn. At 45 units a second that is 0.9 units; had the 1.9 degree turn
        // counted already, z would fall short by more than the tolerance.
        EXPECT_NEAR(t.Position().z, c.speed * 0.02f, 1e-4f) << "the step's velocity, integrated";
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), t.Rotation()),
                    c.degreesPerSecond * 0.02f, 1e-2f);
        EXPECT_GT(t.Forward().x, 0.f) << "turning towards the target";
        // With the first step this makes 25 steps, or 0.5 s, so the turns are 47.5 and 65 degrees.
        // Both stay well below the 90 or so that are wanted, so the missile is still turning at
        // its limit.
        Steps(24);
        EXPECT_NEAR(Quaternion::Angle(Quaternion::Identity(), t.Rotation()),
                    c.degreesPerSecond * 0.5f, 0.05f)
            << "half a second at the full rate";
        EXPECT_NEAR(missile->rb->velocity.Magnitude(), c.speed, 1e-3f);
        pool.Despawn(missile->gameObject());
        Destroy(&target->gameObject());
        Steps(1);
    }
}

TEST_F(MissileTest, ItDamagesTheFirstBodyWithHealthOnItsSideOfTheLayersAndGoesBack) {
    struct Case {
        const char* what;
        bool playersMissile;
        int targetLayer;
        bool health;
        bool hit;
    };
    const Case cases[] = {
        {"player's missile on an enemy", true, GameLayers::kEnemy, true, true},
        {"player's missile on the player", true, GameLayers::kPlayer, true, false},
        {"player's missile on a pickup", true, GameLayers::kPickup, true, false},
        {"enemy's missile on the player", false, GameLayers::kPlayer, true, true},
        {"enemy's missile on an enemy", false, GameLayers::kEnemy, true, false},
        {"enemy's missile on something of the player's without health", false, GameLayers::kPlayer,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ObjectTemplate& source = c.playersMissile ? ProjectileTemplates::PlayerMissile()
                                                        : ProjectileTemplates::EnemyMissile();
        // Each target encloses the launch point, so contact is certain and only layer and health
        // can decide between a hit and a miss.
        Transform* target = AddTarget({0, 0, 1}, c.targetLayer, true, c.health);
        Missile* missile = Launch(source, target, c.playersMissile);
        Steps(1);
        EXPECT_EQ(!Flying(missile), c.hit) << "at once on a hit";
        // The case without health has no HitLog, so there is nothing to read and only the flight
        // is checked.
        if (auto* alive = target->gameObject().GetComponent<HitLog>()) {
            if (c.hit) {
                // Exactly one request of 20 is expected, so a missile that struck twice before
                // going back would fail here.
                EXPECT_THAT(alive->requested, ElementsAre(20));
                EXPECT_EQ(alive->currentHealth, 80);
            } else {
                EXPECT_THAT(alive->requested, IsEmpty());
            }
        }
        if (!c.hit) {
            Steps(10);
            EXPECT_TRUE(Flying(missile)) << "flies on";
            // Only a miss needs this; a missile that hit is already back in the pool.
            pool.Despawn(missile->gameObject());
        }
        Destroy(&target->gameObject());
        Steps(1);
    }
}

TEST_F(MissileTest, ALostTargetLeavesTheBodyFlyingAsItWas) {
    Transform* target = AddTarget({200, 0, 100});
    Missile* missile = Launch(ProjectileTemplates::EnemyMissile(), target, false);
    // A few steps of steering first, so that the motion to be kept is a turned one and not the
    // plain launch heading.
    Steps(5);
    Destroy(&target->gameObject());  // reads as missing from now on
    const Vector3 velocity = missile->rb->velocity;
    const Quaternion rotation = missile->transform().Rotation();
    const Vector3 position = missile->transform().Position();
    Steps(10);
    EXPECT_EQ(missile->rb->velocity, velocity);
    EXPECT_LT(Quaternion::Angle(missile->transform().Rotation(), rotation), 1e-3f) << "no steering";
    // Ten steps make 0.2 s, and with the velocity held the path must be a straight line.
    EXPECT_LT(Vector3::Distance(missile->transform().Position(), position + velocity * 0.2f),
              1e-3f);
    EXPECT_TRUE(Flying(missile));

    // Re-used at a target that is gone before its first step, it takes nothing of the last
    // flight's motion: it flies along its new nose.
    pool.Despawn(missile->gameObject());
    Transform* gone = AddTarget({0, 0, 100});
    // Spawned directly because Launch always faces +z. The yaw of -90 degrees points the nose
    // along -x, far from the last flight's heading, so velocity left over from that flight would
    // show.
    GameObject* instance = pool.Spawn(ProjectileTemplates::EnemyMissile(), Vector3::Zero(),
                                      Quaternion::Euler(0.f, -90.f, 0.f));
    ASSERT_EQ(instance, &missile->gameObject());
    missile->SetTarget(gone, false);
    // The target goes before any step, so the missile never steers and its speed has to come from
    // the launch itself: 0.1 s at 45 units a second gives 4.5 units along -x.
    Destroy(&gone->gameObject());
    Steps(5);
    EXPECT_LT(Vector3::Distance(missile->transform().Position(), Vector3(-45.f * 0.1f, 0, 0)),
              1e-3f)
        << missile->transform().Position();
}

TEST_F(MissileTest, TheTemplatesCarryABodyATriggerAndATrail) {
    struct Case {
        const ObjectTemplate& source;
        const char* model;
        int layer;
    };
    const Case cases[] = {
        {ProjectileTemplates::PlayerMissile(), ProjectileTemplates::kPlayerMissileModel,
         GameLayers::kPlayerProjectile},
        {ProjectileTemplates::EnemyMissile(), ProjectileTemplates::kEnemyMissileModel,
         GameLayers::kEnemyProjectile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        GameObject* instance = pool.Spawn(c.source, Vector3::Zero(), Quaternion::Identity());
        EXPECT_EQ(instance->Name(), c.model);
        EXPECT_EQ(instance->Layer(), c.layer);
        auto* missile = instance->GetComponent<Missile>();
        ASSERT_NE(missile, nullptr);
        // Checked without a call to SetTarget, so the body reference must already be in place once
        // the pool has handed the missile out.
        EXPECT_EQ(missile->rb, instance->GetComponent<Rigidbody>());
        EXPECT_FALSE(missile->rb->useGravity);
        ASSERT_NE(instance->GetComponent<Collider>(), nullptr);
        // As a trigger the missile notices overlaps without pushing the bodies it meets.
        EXPECT_TRUE(instance->GetComponent<Collider>()->IsTrigger());
        EXPECT_NE(instance->GetComponent<TrailRenderer>(), nullptr);
        pool.Despawn(*instance);
    }
}

}  // namespace
}  // namespace aero::test
