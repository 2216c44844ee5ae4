/*
 * Tests the guns and missiles of the player's plane inside the running game scene. The fixture
 * puts a known record on the plane and swaps its bullet and marker templates for probes that log
 * each spawn. Tests then press the mouse or call Shoot and ShootMissile directly, and compare the
 * logs, the played sounds and the cooldown times with the simulated clock. A missile attempt runs
 * in two stages: the lock places a marker and raises OnMissileShoot, and the launch follows after
 * a delay. Timing therefore depends on exact frame counts.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/input/mouse.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "engine/render/particle_system.h"
#include "engine/time/time.h"
#include "game/combat/missile.h"
#include "game/combat/raycast_bullet.h"
#include "game/flow/game_flow_fixture.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data.h"
#include "game/plane/plane_data_list.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/plane_models.h"
#include "scenes/templates/projectile_templates.h"
#include "support/spawn_probe.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Makes a record whose model is requested with the same number of guns as numberOfBulletFired, so
// gun points and bullets agree. The count is part of the id and the model name, which keeps the
// four models apart.
std::shared_ptr<PlaneData> Record(int guns) {
    auto data = std::make_shared<PlaneData>();
    data->id = "weapons_" + std::to_string(guns);
    data->visualModel = &PlaneModels::Get("weapons_test_" + std::to_string(guns), guns);
    data->maxForwardSpeed = 250;
    data->yRotationSpeed = 90;
    data->accelaration = 4;
    data->decelaration = 3;
    data->damageMultiplier = 1;
    data->maxHealth = 100;
    data->bulletCooldownTime = 0.5f;
    data->missileCooldownTime = 20;
    data->numberOfBulletFired = guns;
    return data;
}

// Compares positions by distance with a tolerance of 0.001, since transforms pass through float
// rotations.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(Vector3::Distance(actual, expected), 0.f, 1e-3f)
        << what << ": " << actual << " instead of " << expected;
}

/// The game scene with the player's plane flying a 3-gun record; bullets and lock-on markers come
/// from probe templates so that every spawn is seen.
class WeaponsTest : public GameFlowTest {
  protected:
    void SetUp() override {
        GameFlowTest::SetUp();
        planes.list = {Record(3), Record(1), Record(2), Record(0)};
        plane = PlaneController::Instance;
        // Reuses the scene's plane when there is one. Otherwise it builds one and runs a frame
        // before the plane is used.
        if (plane == nullptr) {
            plane = BuildPlayerPlane(events(), planes);
            Frames(1);
        }
        plane->InstantiateNewPlane(*planes.list[0]);
        // Keep the game's own templates before the probes replace them; the first test checks
        // both, and fires with the real bullet.
        configuredBullet = plane->bulletTemplate;
        configuredMarker = plane->crossHairPlane;
        plane->bulletTemplate = &bulletProbe;
        plane->crossHairPlane = &markerProbe;
        // Notes the time of each lock, not of the launch that follows it.
        events().OnMissileShoot.AddListener(nullptr, [this] { missileShoots.push_back(Now()); });
    }

    float Now() const { return Time::Now(); }
    // The target has to be the current frame or a later one, as the difference is the number of
    // frames to run.
    void FramesUntil(int targetFrame) { Frames(targetFrame - clock.Frame()); }
    Mouse& GetMouse() { return engine.Service<InputSystem>().GetMouse(); }
    NullAudioBackend& Audio() { return *engine.Service<AudioSystem>().NullBackend(); }
    std::vector<Missile*> Missiles() { return engine.FindObjectsOfType<Missile>(); }

    /// A body on the enemy layer whose node stands `distance` along +x from the plane and whose
    /// collider's centre stands `centreDistance` along +x (it overlaps the search sphere as long as
    /// centreDistance − radius < detectRadius).
    Transform& Enemy(float distance, float centreDistance, float radius = 1.f) {
        GameObject* enemy = GameObject::Create("Enemy" + std::to_string(enemies.size()));
        enemy->SetLayer(GameLayers::kEnemy);
        enemy->transform().SetPosition(plane->transform().Position() + Vector3(distance, 0, 0));
        auto* collider = enemy->AddComponent<SphereCollider>(radius);
        // The centre is local to the node, so the node's distance is subtracted. With a distance
        // of 2 and a centreDistance of 14 the offset is 12, which puts the collider 14 from the
        // plane while its node stays at 2.
        collider->SetCenter({centreDistance - distance, 0, 0});
        // Kept in creation order, so an index into a case's bodies is also an index into this
        // list.
        enemies.push_back(&enemy->transform());
        return enemy->transform();
    }
    Transform& Enemy(float distance) { return Enemy(distance, distance); }

    /// A missile attempt just as the cooldown allows, with every collider where it was just put.
    /// Returns the last lock time the attempt started from.
    float AttemptMissile() {
        // Sets the last lock exactly one cooldown back. An attempt is allowed at that very moment,
        // unlike the guns, which need more than their cooldown.
        const float ready = Now() - plane->missileCooldownTime;
        plane->lastMissileShootTime = ready;
        // The bodies were placed outside a physics step; without this the query would still see
        // them at their old positions.
        PhysicsWorld::Current().SyncTransforms();
        plane->ShootMissile();
        return ready;
    }

    PlaneDataList planes;
    PlaneController* plane = nullptr;
    const ObjectTemplate* configuredBullet = nullptr;
    const ObjectTemplate* configuredMarker = nullptr;
    // One entry per spawned bullet, with time, position, rotation and parent as they were at the
    // spawn.
    std::vector<Spawned> bullets;
    std::vector<Spawned> markers;
    std::vector<float> missileShoots;
    std::vector<Transform*> enemies;
    // Each probe writes to a log in this fixture, so a test can clear it between cases.
    ObjectTemplate bulletProbe{"BulletProbe", [this](GameObject& root) {
                                   root.AddComponent<SpawnProbe>()->log = &bullets;
                               }};
    ObjectTemplate markerProbe{"MarkerProbe", [this](GameObject& root) {
                                   root.AddComponent<SpawnProbe>()->log = &markers;
                               }};
};

TEST_F(WeaponsTest, ThePlaneComesArmedWithTheGameTemplatesEffectsAndSounds) {
    PlaneController& configured = *PlaneController::Instance;
    EXPECT_EQ(configured.missileTemplate, &ProjectileTemplates::PlayerMissile());
    EXPECT_EQ(configured.enemyAIMask, GameLayers::EnemyMask());
    EXPECT_EQ(configured.gameObject().Layer(), GameLayers::kPlayer);
    EXPECT_NE(configured.gameObject().GetComponent<SphereCollider>(), nullptr)
        << "enemy projectiles and pickups need a collider on the object with the health";
    EXPECT_EQ(configuredBullet, &ProjectileTemplates::PlayerBullet());
    ASSERT_NE(configuredMarker, nullptr);
    EXPECT_NE(configured.fxFireworkDamageEffect, nullptr);
    EXPECT_NE(configured.fxHealEffect, nullptr);
    EXPECT_NE(configured.fire, nullptr);
    EXPECT_NE(configured.explosion, nullptr);
    ASSERT_NE(configured.RadarFX.Get(), nullptr);
    EXPECT_EQ(&configured.RadarFX->gameObject(), &configured.gameObject()) << "rides along";
    EXPECT_NE(configured.source.Get(), nullptr);
    EXPECT_NE(configured.missileShootClip, nullptr);
    EXPECT_FALSE(configured.shootAudioClips.empty());

    // Effects and markers go back to the pool by themselves.
    ObjectPool& pool = ObjectPool::Current();
    std::vector<GameObject*> effects;
    for (const ObjectTemplate* effect : {configured.fxFireworkDamageEffect, configured.fxHealEffect,
                                         configured.fire, configured.explosion, configuredMarker}) {
        effects.push_back(pool.Spawn(*effect, Vector3::Zero(), Quaternion::Identity()));
    }
    // Eight seconds must be enough for the longest effect to end and return itself to the pool.
    Seconds(8);
    for (GameObject* effect : effects) {
        EXPECT_FALSE(pool.IsSpawned(*effect)) << effect->Name();
    }

    // The configured gun is the player's ray-cast bullet.
    plane->bulletTemplate = configuredBullet;
    plane->lastShootTime = -10.f;
    plane->Shoot();
    EXPECT_EQ(engine.FindObjectsOfType<RaycastBullet>().size(), 3u);
}

TEST_F(WeaponsTest, TheGunsFireOnlyOnceTheCooldownHasStrictlyPassedAndOnlyDuringARun) {
    GetMouse().Press("leftButton");
    Frames(1);
    GetMouse().Release("leftButton");
    Frames(1);
    EXPECT_THAT(bullets, IsEmpty()) << "no fire on the menu";

    manager().ChangeState(GameStates::GameStarted);
    struct Press {
        int frame;  // at 60 frames per second
        bool fires;
    };
    // With a cooldown of 0.5 s, the press at 10.5 s comes exactly 0.5 s after the volley and must
    // not fire, while 10.6 s does. The next 0.5 s count from 10.6, so 11.0 s is too early and 11.2
    // s fires. Refused presses do not restart the cooldown.
    const Press presses[] = {
        {600, true},   // 10.0 s
        {618, false},  // 10.3 s
        {630, false},  // 10.5 s: exactly the cooldown after the volley
        {636, true},   // 10.6 s
        {660, false},  // 11.0 s
        {672, true},   // 11.2 s
    };
    std::vector<float> expected;
    for (const Press& p : presses) {
        // Stops one frame early, so that the press is handled in the frame named by the case.
        FramesUntil(p.frame - 1);
        GetMouse().Press("leftButton");
        Frames(1);
        GetMouse().Release("leftButton");
        if (p.fires) {
            for (int gun = 0; gun < 3; ++gun) {
                // A volley adds three equal times, one per gun. They are compared without
                // tolerance, so this has to be the same float as the clock's.
                expected.push_back(static_cast<float>(p.frame) / 60.f);
            }
        }
        std::vector<float> times;
        for (const Spawned& s : bullets) {
            times.push_back(s.clock);
        }
        // Compares the whole history, so an extra bullet from a refused press shows at once; a
        // fatal check, as every later row would fail too.
        ASSERT_THAT(times, ElementsAreArray(expected)) << "after the press in frame " << p.frame;
    }

    manager().ChangeState(GameStates::GameEnded);
    // One second is longer than the gun cooldown, so only the ended run can be what stops the next
    // press.
    Frames(60);
    GetMouse().Press("leftButton");
    Frames(1);
    EXPECT_EQ(bullets.size(), expected.size()) << "no fire after the run";
}

TEST_F(WeaponsTest, AVolleyIsOneParallelBulletPerGunPointAndOneGunSound) {
    struct Case {
        int record;  // index into planes.list
        int guns;
    };
    const Case cases[] = {{0, 3}, {1, 1}, {2, 2}, {3, 0}};
    const Quaternion heading = Quaternion::Euler(0, 30, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.guns << " guns");
        plane->InstantiateNewPlane(*planes.list[c.record]);
        // Turned after the model was put on, so the gun points must follow the plane. A bullet
        // using an unrotated direction would be 30 degrees off.
        plane->transform().SetPositionAndRotation({0, 420, 0}, heading);
        bullets.clear();
        const std::size_t soundsBefore = Audio().Played().size();
        // Long enough ago to allow the shot, and a value that shows below whether the volley
        // changed it.
        plane->lastShootTime = -5.f;

        plane->Shoot();
        ASSERT_EQ(bullets.size(), static_cast<std::size_t>(c.guns));
        for (int i = 0; i < c.guns; ++i) {
            const Transform& pivot = *plane->pivots[static_cast<std::size_t>(i)];
            // Only planes with several guns have their gun points checked by name, numbered from
            // Pivot1.
            if (c.guns > 1) {
                EXPECT_EQ(pivot.gameObject().Name(), "Pivot" + std::to_string(i + 1));
            }
            ExpectNear(bullets[i].position, pivot.Position(), "at its gun point");
            EXPECT_NEAR(Quaternion::Angle(bullets[i].rotation, heading), 0.f, 0.01f)
                << "along the plane's nose";
            EXPECT_EQ(bullets[i].parent, nullptr);
        }
        // With no guns the shot time stays at -5, but the sound still plays, as the next check
        // shows.
        EXPECT_EQ(plane->lastShootTime, c.guns == 0 ? -5.f : Now())
            << "a volley of no bullets leaves the cooldown alone";
        const auto played = Audio().Played();
        ASSERT_EQ(played.size(), soundsBefore + 1) << "one gun sound per volley";
        const auto& clips = plane->shootAudioClips;
        EXPECT_NE(std::find(clips.begin(), clips.end(), played.back().clip), clips.end());
    }
}

TEST_F(WeaponsTest, WeaponSoundsVaryVolumeAndPitchTogetherAroundPointFourAndUseEveryGunClip) {
    std::set<float> pitches;
    std::set<const AudioClip*> clips;
    for (int shot = 0; shot < 60; ++shot) {
        // The second argument turns the variation on; with false, as further down, volume and
        // pitch are both 1.
        plane->PlaySound(plane->shootClip(), true);
        SCOPED_TRACE(::testing::Message() << "shot " << shot);
        const AudioSource& source = *plane->source;
        EXPECT_EQ(source.volume, source.pitch);
        EXPECT_GE(source.pitch, 0.35f);
        EXPECT_LE(source.pitch, 0.45f);
        pitches.insert(source.pitch);
        clips.insert(Audio().Played().back().clip.get());
    }
    EXPECT_GT(pitches.size(), 30u) << "a fresh draw per sound";
    // Relies on 60 random picks reaching every clip, so a much longer clip list would need more
    // shots.
    EXPECT_EQ(clips.size(), plane->shootAudioClips.size()) << "each gun sound gets picked";

    plane->PlaySound(plane->missileShootClip, false);
    EXPECT_EQ(plane->source->volume, 1.f);
    EXPECT_EQ(plane->source->pitch, 1.f);
    EXPECT_EQ(Audio().Played().back().clip, plane->missileShootClip);
}

TEST_F(WeaponsTest, TheLockGoesToTheNearestNodeAmongTheFourCollidersTheQueryReturns) {
    struct Body {
        float distance, centreDistance, radius;
    };
    struct Case {
        const char* what;
        std::vector<Body> bodies;
        int locked;  // index into bodies, or -1
    };
    // A collider can reach into the search sphere while its node is too far away: 16 - 3 = 13 is
    // inside the radius of 15, but the node at 16 gets no lock, and neither does one at exactly
    // 15. With five bodies, the one whose node is at 2 has its collider at 14 and is crowded out,
    // so the node at 6 wins. In the tie both nodes are at 6, and the body with the nearer
    // collider, at 5.5, comes first.
    const std::vector<Case> cases = {
        {"5 and 8 units", {{5, 5, 1}, {8, 8, 1}}, 0},
        {"8 and 5 units", {{8, 8, 1}, {5, 5, 1}}, 1},
        {"a collider reaching in from a node beyond the radius", {{16, 16, 3}}, -1},
        {"a node exactly at the radius", {{15, 15, 3}}, -1},
        {"nothing near", {}, -1},
        // The node at 2 has its collider far out, so four nearer colliders fill the buffer.
        {"five overlapping", {{2, 14, 1.5f}, {9, 9, 1}, {7, 7, 1}, {6, 6, 1}, {10, 10, 1}}, 3},
        {"a tie keeps the earlier entry", {{6, 6.5f, 1}, {6, 5.5f, 1}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (Transform* enemy : enemies) {
            Destroy(&enemy->gameObject());
        }
        enemies.clear();
        // Gives the destroyed bodies a frame to go, so that none of them takes one of the four
        // places in the next query.
        Frames(1);
        for (const Body& b : c.bodies) {
            Enemy(b.distance, b.centreDistance, b.radius);
        }
        markers.clear();
        missileShoots.clear();
        const float ready = AttemptMissile();
        if (c.locked < 0) {
            EXPECT_THAT(markers, IsEmpty());
            EXPECT_THAT(missileShoots, IsEmpty());
            // A failed search must not cost the player a cooldown, so the last lock time stays as
            // it was.
            EXPECT_EQ(plane->lastMissileShootTime, ready) << "the cooldown is not restarted";
            continue;
        }
        const Transform& target = *enemies[static_cast<std::size_t>(c.locked)];
        ASSERT_EQ(markers.size(), 1u);
        // Being a child of the target, the marker moves along with it.
        EXPECT_EQ(markers[0].parent, &target) << "the marker rides on the target";
        ExpectNear(markers[0].position, target.Position(), "marker");
        EXPECT_EQ(markers[0].rotation, Quaternion::Identity());
        EXPECT_THAT(missileShoots, ElementsAre(Now()));
        EXPECT_EQ(plane->lastMissileShootTime, Now());
    }
}

TEST_F(WeaponsTest, EveryAttemptRestartsTheRadarPulseEvenWithoutATarget) {
    ParticleSystem& radar = *plane->RadarFX;
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Leftover particles, so the zero count right after the attempt proves that the old pulse
        // was cleared and not merely absent.
        radar.Emit(5);
        AttemptMissile();
        EXPECT_TRUE(radar.IsPlaying()) << "attempt " << attempt;
        EXPECT_EQ(radar.ParticleCount(), 0) << "the old pulse is cleared, attempt " << attempt;
        // New particles appear only as frames pass, so the count is read again after three of
        // them.
        Frames(3);
        EXPECT_GT(radar.ParticleCount(), 0) << "a new pulse goes out, attempt " << attempt;
    }
    EXPECT_THAT(missileShoots, IsEmpty());
    EXPECT_THAT(markers, IsEmpty());
}

TEST_F(WeaponsTest, TheLaunchFollowsTheLockAfterTheDelayUnlessTheTargetWasDestroyed) {
    struct Case {
        const char* what;
        bool destroy, despawn;
        bool launches;
    };
    // A destroyed target cancels the launch. One that returned to the pool still exists as an
    // object, so its reference stays valid and the missile is launched at it.
    const Case cases[] = {
        {"target present", false, false, true},
        {"target destroyed during the wait", true, false, false},
        {"target returned to the pool during the wait", false, true, true},
    };
    const ObjectTemplate pooledEnemy{"PooledEnemy", [](GameObject& root) {
                                         root.SetLayer(GameLayers::kEnemy);
                                         root.AddComponent<SphereCollider>(1.f);
                                     }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Missiles from the case before would spoil the count of one below.
        for (Missile* missile : Missiles()) {
            ObjectPool::Current().Despawn(missile->gameObject());
        }
        missileShoots.clear();
        plane->transform().SetPositionAndRotation({0, 420, 0}, Quaternion::Identity());
        // Offset (6, 1, 3) from the plane, about 6.8 units and well within range. It lies off
        // every axis, so a missile left unrotated would fail the aim check.
        GameObject* enemy =
            ObjectPool::Current().Spawn(pooledEnemy, {6, 421, 3}, Quaternion::Identity());
        const std::size_t soundsBefore = Audio().Played().size();

        AttemptMissile();
        const float lockedAt = Now();
        ASSERT_THAT(missileShoots, ElementsAre(lockedAt)) << "announced at the lock";
        EXPECT_EQ(Audio().Played().size(), soundsBefore) << "no sound before the launch";
        // Runs up to the last frame of the wait; a delay of 1 s, for instance, gives 59 frames
        // here and the 60th below.
        Frames(static_cast<int>(plane->missileLaunchWaitTime * 60.f) - 1);
        EXPECT_THAT(Missiles(), IsEmpty()) << "still waiting";
        // In the last frame of the wait: a destroyed object reads as gone at once.
        if (c.destroy) {
            Destroy(enemy);
        }
        if (c.despawn) {
            ObjectPool::Current().Despawn(*enemy);
        }
        Frames(1);
        const auto played = Audio().Played();
        ASSERT_GE(played.size(), soundsBefore + 1);
        const auto& guns = plane->shootAudioClips;
        // The first new sound belongs to the end of the wait; the missile's own sound comes after
        // it and only with a launch.
        EXPECT_NE(std::find(guns.begin(), guns.end(), played[soundsBefore].clip), guns.end())
            << "a gun sound when the wait ends, launch or not";
        const std::vector<Missile*> missiles = Missiles();
        if (!c.launches) {
            EXPECT_THAT(missiles, IsEmpty());
            EXPECT_EQ(played.size(), soundsBefore + 1);
            // Leaving here also keeps the destroyed enemy away from the Despawn at the end of the
            // loop.
            continue;
        }
        ASSERT_EQ(missiles.size(), 1u);
        const Missile& missile = *missiles[0];
        EXPECT_EQ(missile.target.Get(), &enemy->transform());
        EXPECT_TRUE(missile.isPlayer);
        const Transform& flight = missile.transform();
        ExpectNear(flight.Position(), plane->transform().Position(), "launched from the plane");
        const Vector3 toTarget = (enemy->transform().Position() - flight.Position()).Normalized();
        EXPECT_NEAR(Vector3::Dot(flight.Forward(), toTarget), 1.f, 1e-3f) << "aimed at the target";
        ASSERT_EQ(played.size(), soundsBefore + 2);
        EXPECT_EQ(played[soundsBefore + 1].clip, plane->missileShootClip);
        ObjectPool::Current().Despawn(*enemy);
    }
}

TEST_F(WeaponsTest, AfterALockTheNextAttemptWaitsTheFullCooldownEvenIfNothingLaunched) {
    FramesUntil(300);  // whole seconds, so that "exactly the cooldown" is exact in floats
    Transform& enemy = Enemy(5);
    AttemptMissile();
    ASSERT_EQ(missileShoots.size(), 1u);
    const int lockFrame = clock.Frame();
    Destroy(&enemy.gameObject());
    // A second target in range, so that the refused attempts below can only be due to the
    // cooldown.
    Enemy(6);

    struct Step {
        double secondsAfterLock;
        bool locks;
    };
    // The lock happens in frame 300, at 5 s. The steps run in frames 600, 1470 and 1500, and the
    // last is exactly 20 s after the lock, which is enough.
    const Step steps[] = {{5, false}, {19.5, false}, {20, true}};
    for (const Step& s : steps) {
        FramesUntil(lockFrame + static_cast<int>(s.secondsAfterLock * 60.0));
        PhysicsWorld::Current().SyncTransforms();
        // Called directly, because AttemptMissile would move the last lock time back and so remove
        // the cooldown being tested.
        plane->ShootMissile();
        EXPECT_EQ(missileShoots.size(), s.locks ? 2u : 1u) << s.secondsAfterLock << " s after";
    }
    // The second lock was made in this same frame and its delay is still running, so a missile
    // here could only have come from the first lock.
    EXPECT_THAT(Missiles(), IsEmpty()) << "the destroyed target got no missile";
}

}  // namespace
}  // namespace aero::test
