/*
 * Fires pooled bullets over a sphere around the world origin and checks their flight, their
 * lifetime and what they hit. One kind carries a trigger collider and strikes by overlap; the
 * other has no collider and casts a ray along its step. The fixture sets up an inactive plane that
 * supplies the sphere's radius; a test then fires through the pool, steps the clock and asks the
 * pool whether the bullet went back. Hits are read from the target's own record. Loops over cases
 * clear away bullet and target before the next round.
 */
#include "game/combat/bullet.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/math/quaternion.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/alive.h"
#include "game/combat/raycast_bullet.h"
#include "game/plane/plane_controller.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/projectile_templates.h"
#include "support/frame_clock.h"
#include "support/hit_log.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

constexpr float kFlightRadius = 420.f;  // worldRadius + flyHeight of the stand-in plane

enum class Kind { Touch, Sweep };

const char* Name(Kind kind) {
    return kind == Kind::Touch ? "Bullet" : "RaycastBullet";
}

class BulletTest : public ::testing::Test {
  protected:
    BulletTest() {
        GameLayers::Configure();
        // A plane that never wakes: bullets only read its flight sphere through Instance.
        GameObject* player = GameObject::Create("PlayerStandIn");
        // Switched off before the component is added, so that adding it does not wake the plane.
        player->SetActive(false);
        plane = player->AddComponent<PlaneController>();
        plane->worldRadius = 400.f;
        plane->flyHeight = 20.f;
        PlayerTarget::Instance.Claim(*plane, *plane);
        clock.Seconds(1);
    }
    // This body runs before the members are destroyed, so the plane still exists here. Instance
    // outlives the fixture and must not go on holding a plane of a finished test.
    ~BulletTest() override { PlayerTarget::Instance.Release(*plane); }

    /// An object on `layer` with a sphere collider, and health unless told otherwise.
    GameObject* AddTarget(const std::string& name, Vector3 position, int layer, bool health,
                          float radius = 1.f) {
        GameObject* target = GameObject::Create(name);
        target->SetLayer(layer);
        target->transform().SetPosition(position);
        target->AddComponent<SphereCollider>(radius);
        if (health) {
            auto* alive = target->AddComponent<HitLog>();
            alive->currentHealth = alive->maxHealth;
        }
        return target;
    }

    /// Fired on the flight sphere at (0, R, 0), heading +z.
    GameObject* Fire(const ObjectTemplate& source, Vector3 position = {0.f, kFlightRadius, 0.f}) {
        // With no rotation the nose is +z and up is +y, which at (0, R, 0) is also the direction
        // away from the origin, so the bullet starts level with the sphere.
        return pool.Spawn(source, position, Quaternion::Identity());
    }

    bool Spawned(GameObject* instance) const { return pool.IsSpawned(*instance); }

    Engine engine;
    FrameClock clock{engine};
    ObjectPool& pool = ObjectPool::Current();
    PlaneController* plane = nullptr;
    // The classes' own defaults, for the cases that the defaults define.
    ObjectTemplate touchDefaults{"TouchBullet", [](GameObject& root) {
                                     root.SetLayer(GameLayers::kEnemyProjectile);
                                     root.AddComponent<SphereCollider>(0.5f)->SetIsTrigger(true);
                                     root.AddComponent<Bullet>();
                                 }};
    // With no collider to touch with, this kind finds its targets through the layer mask, so the
    // mask has to be set here.
    ObjectTemplate sweepDefaults{"SweepBullet", [](GameObject& root) {
                                     root.AddComponent<RaycastBullet>()->enemyLayerToDetect =
                                         GameLayers::EnemyMask();
                                 }};
};

TEST_F(BulletTest, WithNoHitEachKindReturnsToThePoolThreeSecondsAfterItsSpawn) {
    for (Kind kind : {Kind::Touch, Kind::Sweep}) {
        SCOPED_TRACE(Name(kind));
        const double spawnedAt = clock.Now();
        GameObject* bullet = Fire(kind == Kind::Touch ? touchDefaults : sweepDefaults);
        // Measured from the spawn, since the second kind is fired only after the first has gone.
        // One frame short of 3 s the bullet must still fly, and the next frame must end it.
        clock.Until(spawnedAt + 3.0 - kFrame);
        EXPECT_TRUE(Spawned(bullet));
        clock.Frames(1);
        EXPECT_FALSE(Spawned(bullet));
        clock.Seconds(0.5);
    }
}

TEST_F(BulletTest, ARaycastBulletHoldsTheFlightSphereAndVeersRightTenDegreesPerSecond) {
    GameObject* bullet = Fire(sweepDefaults);
    Transform& t = bullet->transform();
    float travelled = 0.f;
    float veered = 0.f;  // signed heading change about the local vertical, right positive
    // 180 frames at 60 per second are the whole 3 s lifetime, so the last one is also the frame in
    // which the bullet goes back. It must still move in that frame: one step is 20 / 60 = 0.33
    // units, more than the 0.05 allowed on the total.
    for (int frame = 1; frame <= 180; ++frame) {
        const Vector3 before = t.Position();
        const Vector3 headingBefore = t.Forward();
        clock.Frames(1);
        SCOPED_TRACE(::testing::Message() << "frame " << frame);
        const Vector3 u = t.Position().Normalized();
        EXPECT_NEAR(t.Position().Magnitude(), kFlightRadius, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(t.Up(), u), 1.f, 1e-5f) << "level with the sphere";
        EXPECT_NEAR(Vector3::Dot(t.Forward(), u), 0.f, 1e-4f) << "nose along the sphere";
        travelled += Vector3::Distance(before, t.Position());
        // The old heading carried to the new spot, against the new heading.
        const Vector3 carried = Quaternion::FromToRotation(before.Normalized(), u) * headingBefore;
        // Following the sphere turns the heading too. Carrying the old heading along first takes
        // that part out and leaves the veer, about 10 / 60 = 0.17 degrees a frame.
        veered += Vector3::SignedAngle(carried, t.Forward(), u);
        if (frame == 60) {
            EXPECT_NEAR(veered, 10.f, 0.05f) << "one second";
        }
    }
    EXPECT_NEAR(travelled, 60.f, 0.05f) << "3 s at 20 units per second";
    EXPECT_NEAR(veered, 30.f, 0.15f);
    EXPECT_GT(Vector3::Dot(t.Position(), Vector3::Right()), 0.f) << "drifted to the right";
}

TEST_F(BulletTest, ABulletFliesAlongItsNoseWhileItsPathBendsTenDegreesPerSecond) {
    // Straight flight inside a frame that turns 10 degrees per second about the bullet's right
    // axis: after t seconds, the straight path's end turned by 10 t about the world origin.
    GameObject* bullet = Fire(touchDefaults);
    const Vector3 start = bullet->transform().Position();
    const Vector3 nose = bullet->transform().Forward();
    clock.Seconds(1);
    const Quaternion bend = Quaternion::AngleAxis(10.f, Vector3::Right());
    // From (0, 420, 0) the straight flight ends at (0, 420, 20), and the turn of 10 degrees takes
    // that to about (0, 410.1, 92.6). Turning keeps the distance from the origin, so the bullet
    // ends about 420.48 units out: unlike the raycast kind, it is not held at 420.
    const Vector3 expected = bend * (start + nose * 20.f);
    EXPECT_NEAR(Vector3::Distance(bullet->transform().Position(), expected), 0.f, 5e-3f)
        << bullet->transform().Position() << " vs " << expected;
    EXPECT_NEAR(Vector3::Angle(nose, bullet->transform().Forward()), 10.f, 1e-2f);
    EXPECT_LT(bullet->transform().Forward().y, 0.f) << "the nose tips down";
}

TEST_F(BulletTest, AHitGoesThroughReduceHealthAndSendsTheBulletBackAtOnce) {
    struct Case {
        Kind kind;
        bool health;
    };
    const Case cases[] = {
        {Kind::Touch, true}, {Kind::Touch, false}, {Kind::Sweep, true}, {Kind::Sweep, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << Name(c.kind) << (c.health ? "" : " without health"));
        // Three frames hold at least one fixed step after the first move, when the touch kind
        // is inside the target; the sweep kind's first step crosses the target's near side.
        const bool touch = c.kind == Kind::Touch;
        // The touch kind is the enemy's bullet and the sweep kind the player's, so each gets a
        // target on the layer it can hit.
        const ObjectTemplate& source =
            touch ? ProjectileTemplates::EnemyBullet() : ProjectileTemplates::PlayerBullet();
        GameObject* target = AddTarget("Target", {0.f, kFlightRadius, 2.f},
                                       touch ? GameLayers::kPlayer : GameLayers::kEnemy, c.health);
        GameObject* bullet = Fire(source);
        clock.Frames(3);
        if (c.health) {
            // The whole list is compared, so a second overlap in a later fixed step would fail the
            // test.
            EXPECT_THAT(target->GetComponent<HitLog>()->requested, ElementsAre(10));
            EXPECT_EQ(target->GetComponent<HitLog>()->currentHealth, 90);
            EXPECT_FALSE(Spawned(bullet));
        } else {
            EXPECT_TRUE(Spawned(bullet)) << "scenery and pickups let it fly on";
            clock.Frames(3);
            EXPECT_TRUE(Spawned(bullet));
            // The target reaches to z = 2 + 1 = 3. Six frames at more than 46.5 units per second,
            // the lower of the two speed bounds checked for the templates, cover over 4.6 units.
            EXPECT_GT(bullet->transform().Position().z, 4.f) << "past the target";
            pool.Despawn(*bullet);
        }
        Destroy(target);
        clock.Frames(1);
    }
}

TEST_F(BulletTest, ARaycastBulletHitsAThinTargetThatItsFrameStepJumps) {
    // 600 units per second: one frame's step of 10 units jumps a plate 0.05 thick.
    struct Case {
        const char* what;
        float plateZ;
        int layer;
        bool health;
        bool hit;
    };
    // The ray of the first frame covers z from 0 to 10. A plate at 5 lies within it, while one at
    // 10.5 has its near face at 10.475, out of reach in the single frame that is checked. The last
    // two rows stand within reach and are passed over for their layer and for having no health.
    const Case cases[] = {
        {"thin enemy inside the step", 5.f, GameLayers::kEnemy, true, true},
        {"thin enemy just past the step", 10.5f, GameLayers::kEnemy, true, false},
        {"thin plate on a layer the ray ignores", 5.f, GameLayers::kPlayer, true, false},
        {"thin plate without health", 5.f, GameLayers::kEnemy, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* plate = GameObject::Create("Plate");
        plate->SetLayer(c.layer);
        plate->transform().SetPosition({0.f, kFlightRadius, c.plateZ});
        plate->AddComponent<BoxCollider>(Vector3(4.f, 4.f, 0.05f));
        HitLog* alive = nullptr;
        if (c.health) {
            alive = plate->AddComponent<HitLog>();
            alive->currentHealth = alive->maxHealth;
        }
        GameObject* bullet = Fire(sweepDefaults);
        // Set on the instance before its first frame, so that the very first step is already 600 /
        // 60 = 10 units.
        bullet->GetComponent<RaycastBullet>()->bulletSpeed = 600.f;
        clock.Frames(1);
        EXPECT_EQ(!Spawned(bullet), c.hit);
        if (alive != nullptr) {
            EXPECT_EQ(alive->requested.size(), c.hit ? 1u : 0u);
        }
        if (Spawned(bullet)) {
            pool.Despawn(*bullet);
        }
        Destroy(plate);
        clock.Frames(1);
    }
}

TEST_F(BulletTest, TwoBulletsOnOneDyingTargetBothGoBackButOnlyTheFirstDeals) {
    // Both start inside the target, so they strike at the same fixed step.
    GameObject* target =
        AddTarget("Target", {0.f, kFlightRadius, 1.f}, GameLayers::kPlayer, true, 4.f);
    auto* alive = target->GetComponent<HitLog>();
    // Exactly one bullet's damage, so the first hit brings it to 0 and the second meets a dying
    // target. The second request is still recorded, which is why requested holds two entries while
    // accepted stays at 1.
    alive->currentHealth = 10;
    GameObject* first = Fire(ProjectileTemplates::EnemyBullet());
    GameObject* second = Fire(ProjectileTemplates::EnemyBullet(), {0.2f, kFlightRadius, 0.f});
    clock.Frames(3);
    EXPECT_FALSE(Spawned(first));
    EXPECT_FALSE(Spawned(second));
    EXPECT_THAT(alive->requested, ElementsAre(10, 10));
    EXPECT_EQ(alive->currentHealth, 0);
    EXPECT_EQ(alive->accepted, 1) << "a dying target takes no further damage";
}

TEST_F(BulletTest, ThePlayersShotsHitOnlyEnemiesAndTheEnemiesShotsOnlyThePlayer) {
    struct Case {
        const char* what;
        const ObjectTemplate& source;
        int targetLayer;
        bool hit;
    };
    const Case cases[] = {
        {"player's bullet on an enemy", ProjectileTemplates::PlayerBullet(), GameLayers::kEnemy,
         true},
        {"player's bullet on the player", ProjectileTemplates::PlayerBullet(), GameLayers::kPlayer,
         false},
        {"player's bullet on a pickup", ProjectileTemplates::PlayerBullet(), GameLayers::kPickup,
         false},
        {"enemy's bullet on the player", ProjectileTemplates::EnemyBullet(), GameLayers::kPlayer,
         true},
        {"enemy's bullet on an enemy", ProjectileTemplates::EnemyBullet(), GameLayers::kEnemy,
         false},
        {"enemy's bullet on a pickup", ProjectileTemplates::EnemyBullet(), GameLayers::kPickup,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every target here has health and stands in the path, so the layer alone decides between
        // hit and miss.
        GameObject* target = AddTarget("Target", {0.f, kFlightRadius, 2.f}, c.targetLayer, true);
        GameObject* bullet = Fire(c.source);
        clock.Frames(3);
        EXPECT_EQ(!target->GetComponent<HitLog>()->requested.empty(), c.hit);
        EXPECT_EQ(!Spawned(bullet), c.hit);
        if (Spawned(bullet)) {
            pool.Despawn(*bullet);
        }
        Destroy(target);
        clock.Frames(1);
    }
}

TEST_F(BulletTest, TemplatesOutrunThePlanesAndOnlyTheTouchKindCarriesACollider) {
    GameObject* sweep = Fire(ProjectileTemplates::PlayerBullet());
    GameObject* touch = Fire(ProjectileTemplates::EnemyBullet());
    // The bounds come to 62 and 46.5, so both templates have to raise the classes' default speed
    // of 20.
    EXPECT_GT(sweep->GetComponent<RaycastBullet>()->bulletSpeed, 2.f * 31.f);
    EXPECT_GT(touch->GetComponent<Bullet>()->bulletSpeed, 1.5f * 31.f);
    EXPECT_EQ(sweep->GetComponent<Collider>(), nullptr);
    ASSERT_NE(touch->GetComponent<Collider>(), nullptr);
    EXPECT_TRUE(touch->GetComponent<Collider>()->IsTrigger());
    EXPECT_EQ(sweep->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(touch->GetComponent<Rigidbody>(), nullptr);
    EXPECT_NE(sweep->GetComponent<TrailRenderer>(), nullptr);
    EXPECT_NE(touch->GetComponent<TrailRenderer>(), nullptr);
    EXPECT_EQ(sweep->Name(), ProjectileTemplates::kPlayerBulletModel);
    EXPECT_EQ(touch->Name(), ProjectileTemplates::kEnemyBulletModel);
}

TEST_F(BulletTest, AReusedBulletLivesItsOwnLifetimeOnTheSphereOfItsOwnSpawn) {
    GameObject* bullet = Fire(sweepDefaults);  // asks to go back at 4 s
    clock.Seconds(1);
    // The first life's return, due at 1 + 3 = 4 s, is still ahead when the bullet is sent back by
    // hand.
    pool.Despawn(*bullet);  // as on a hit at 2 s
    // Makes a new flight sphere of 300 + 20 = 320. The second life must take its radius afresh and
    // not hold the 420 of the first.
    plane->worldRadius = 300.f;
    clock.Seconds(0.5);
    GameObject* again = Fire(sweepDefaults, {0.f, 320.f, 0.f});  // asks for 5.5 s
    ASSERT_EQ(again, bullet) << "the pool hands the same instance out again";
    // The second life starts at 2.5 s and is due at 5.5 s. This wait passes 4 s, where a return
    // left over from the first life would cut it short.
    clock.Until(5.5 - kFrame);
    EXPECT_TRUE(Spawned(again)) << "the first spawn's return does not end this life";
    EXPECT_NEAR(again->transform().Position().Magnitude(), 320.f, 1e-3f);
    clock.Frames(1);
    EXPECT_FALSE(Spawned(again));
}

}  // namespace
}  // namespace aero::test
