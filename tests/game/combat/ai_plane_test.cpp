/*
 * Flies pooled enemy planes on a simulated 60-frames-per-second clock and checks how they spawn,
 * steer, shoot, take hits and die. Enemy builds a template with chosen figures, Spawn takes an
 * instance of it from the pool, and the logged templates record what the plane then spawns, with
 * time and pose. Despawned instances come back on the next spawn of the same template, so several
 * tests run one plane through successive lives to show that nothing carries over. The roster, the
 * event hub and the run record are shared state that a death must update in a fixed order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/math/mathf.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/trail_renderer.h"
#include "game/combat/ai_boss_plane_controller.h"
#include "game/combat/ai_plane_controller.h"
#include "game/combat/combat_stage.h"
#include "game/combat/missile.h"
#include "game/plane/plane_data.h"
#include "game/plane/plane_data_list.h"
#include "scenes/config/game_data.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/plane_models.h"
#include "scenes/templates/projectile_templates.h"

namespace aero::test {
namespace {

/// Lets a test run the death step on its own, without the dying phase before it.
class DeathProbe : public AIPlaneController {
  public:
    void Die() { Death(); }
};

/// The configurable figures of a test enemy; the rest keeps the class's defaults.
struct Figures {
    // The bounds in the tests follow from these defaults: a gun cooldown of 2 s yields waits from
    // 2 to 4 s, and a missile cooldown of 30 s yields 30 to 36 s. Change a default here and those
    // bounds must change with it.
    float speed = 5.f;
    float turnRate = 3.f;
    float shootCooldown = 2.f;
    float missileCooldown = 30.f;
};

// Adds enemy templates and spawn records to the combat stage. The templates hold pointers to the
// fixture's members, so an enemy must not be used beyond the test that built it.
class AIPlaneTest : public CombatStage {
  protected:
    /// Where enemies appear: on the flight sphere, level with it, nose along +x.
    static constexpr Vector3 kStart{0.f, 0.f, kFlightRadius};

    // Members are constructed before the constructor's body runs, so the coin template already
    // exists when its address is handed over.
    AIPlaneTest() { AddManager(&coin); }

    // Looks along +x with +z as up. At kStart, which lies on the z axis, that up points straight
    // away from the sphere's centre, as the flight model demands of a plane.
    static Quaternion Level() {
        return Quaternion::LookRotation(Vector3::Right(), Vector3::Forward());
    }

    // Each call makes a separate template with a name of its own, such as "Enemy0", and therefore
    // separate instances. A test that wants an instance back must keep the returned reference and
    // spawn from it again. The figures are captured by value because the argument is often a
    // temporary, while the builder runs later, when an instance is made.
    template <class Controller = AIPlaneController>
    const ObjectTemplate& Enemy(const Figures& figures = {}) {
        auto made = std::make_unique<ObjectTemplate>(
            "Enemy" + std::to_string(templates.size()), [this, figures](GameObject& root) {
                root.AddComponent<AudioSource>()->playOnAwake = false;
                root.AddComponent<TrailRenderer>();
                auto* plane = root.AddComponent<Controller>();
                plane->visual = GameObject::Create("Model", &root.transform());
                plane->bulletTemplate = &bullet;
                plane->missileTemplate = &missile;
                plane->heartTemplate = &heart;
                plane->fxFireworkDamageEffect = &hitEffect;
                plane->gameEvents = &events;
                plane->shootAudioClips = {gunClip};
                plane->missileLaunchClip = launchClip;
                plane->maxForwardSpeed = figures.speed;
                plane->yRotationSpeed = figures.turnRate;
                plane->shootCooldown = figures.shootCooldown;
                plane->missileCooldown = figures.missileCooldown;
            });
        // The vector holds pointers, not templates, so references returned earlier stay valid when
        // it grows.
        templates.push_back(std::move(made));
        return *templates.back();
    }

    // The controller type must be the one the template was built with or a base of it, since the
    // component found is dereferenced unchecked. The default type therefore also serves for a boss
    // when only the common fields matter.
    template <class Controller = AIPlaneController>
    Controller& Spawn(const ObjectTemplate& source, Vector3 position = kStart) {
        GameObject* object = pool.Spawn(source, position, Level());
        return *object->GetComponent<Controller>();
    }

    /// A point `distance` away from the start along the start pose's right axis.
    static Vector3 Beside(float distance) {
        // The offset runs along a straight line and not along the sphere, so the distance from
        // kStart is exactly the one asked for. The point itself lies slightly above the flight
        // sphere.
        return kStart + (Level() * Vector3::Right()) * distance;
    }
    static Vector3 Ahead(float distance) {
        return kStart + (Level() * Vector3::Forward()) * distance;
    }

    // Declared ahead of the templates, which keep pointers to these vectors: they are built first
    // and destroyed last.
    std::vector<SpawnRecord> bullets, missiles, coins, hearts, hits;
    ObjectTemplate bullet = LoggedTemplate("Bullet", bullets);
    ObjectTemplate coin = LoggedTemplate("Coin", coins);
    ObjectTemplate heart = LoggedTemplate("Heart", hearts);
    ObjectTemplate hitEffect = LoggedTemplate("Hit", hits);
    // Put together by hand because the tests need a real Missile, with its target, its side and
    // its share in the global count. SpawnLog adds the record that the other templates get from
    // LoggedTemplate.
    ObjectTemplate missile{"Missile", [this](GameObject& root) {
                               root.AddComponent<Rigidbody>();
                               root.AddComponent<Missile>();
                               root.AddComponent<SpawnLog>()->log = &missiles;
                           }};
    std::shared_ptr<AudioClip> gunClip = Clip("gun");
    std::shared_ptr<AudioClip> launchClip = Clip("launch");
    std::vector<std::unique_ptr<ObjectTemplate>> templates;
};

TEST_F(AIPlaneTest, EachSpawnJoinsTheBooksAndDrawsItsCyclesFromTheTemplate) {
    PlaneController& player = AddPlayer(Ahead(300.f));
    const ObjectTemplate& fighter = Enemy();
    constexpr int kFresh = 25;
    std::vector<AIPlaneController*> planes;
    for (int i = 0; i < kFresh; ++i) {
        planes.push_back(&Spawn(fighter));
    }
    EXPECT_EQ(roster.EnemyCount, kFresh);
    ASSERT_EQ(roster.activeEnemiesList.size(), static_cast<std::size_t>(kFresh));
    for (std::size_t i = 0; i < planes.size(); ++i) {
        SCOPED_TRACE("plane " + std::to_string(i));
        const AIPlaneController* plane = planes[i];
        EXPECT_TRUE(plane->isSpawned);
        EXPECT_FALSE(plane->isDead);
        EXPECT_EQ(plane->currentHealth, plane->maxHealth);
        EXPECT_EQ(plane->target.Get(), &player.transform());
        EXPECT_EQ(plane->_worldRadius + plane->_flyHeight, kFlightRadius);
        EXPECT_EQ(plane->planeForwardVelocity, plane->maxForwardSpeed);
        EXPECT_GE(plane->shootWaitTime.seconds, 2.f);
        EXPECT_LE(plane->shootWaitTime.seconds, 4.f);
        EXPECT_GE(plane->missileWaitTime.seconds, 30.f);
        EXPECT_LE(plane->missileWaitTime.seconds, 36.f);
        EXPECT_GE(plane->lookAtWaitTime.seconds, 4.f);
        EXPECT_LE(plane->lookAtWaitTime.seconds, 6.f);
        EXPECT_LE(std::fabs(plane->lookAtTragetTime - plane->lookAtWaitTime.seconds), 1.f)
            << "the look-at cycle re-draws its base at once, for the next spawn";
        EXPECT_EQ(plane->deathWaitTime.seconds, 0.5f);
    }

    // The pool hands the same instance out again, life after life: every draw comes from the
    // template's values, never from the previous life's.
    AIPlaneController& reused = *planes.front();
    // Twenty-four planes stay in flight, so the one just despawned is the idle instance the next
    // spawn receives. If a life drew its waits from the previous life's figures, they would creep
    // upwards and leave the 2 to 4 s range within a few rounds.
    constexpr int kLives = 6;
    for (int life = 0; life < kLives; ++life) {
        // Well past any cycle, so the look-at wander of this life has run many times.
        clock.Seconds(60.0);
        pool.Despawn(reused.gameObject());
        EXPECT_FALSE(reused.isSpawned);
        Spawn(fighter);
        ASSERT_TRUE(reused.isSpawned) << "the pool hands out the idle instance";
        SCOPED_TRACE("life " + std::to_string(life));
        EXPECT_GE(reused.shootCooldown, 2.f);
        EXPECT_LE(reused.shootCooldown, 4.f);
        EXPECT_GE(reused.missileCooldown, 30.f);
        EXPECT_LE(reused.missileCooldown, 36.f);
        EXPECT_GE(reused.lookAtWaitTime.seconds, 4.f);
        EXPECT_LE(reused.lookAtWaitTime.seconds, 6.f);
        EXPECT_EQ(reused.shootWaitTime.seconds, reused.shootCooldown);
    }
    // Despawning alone is not a death, so the roster keeps the old entries: 25 first spawns and 6
    // repeats make 31.
    EXPECT_EQ(roster.EnemyCount, kFresh + kLives) << "a despawn without a death lowers nothing";
    EXPECT_EQ(roster.activeEnemiesList.size(), static_cast<std::size_t>(kFresh + kLives));
}

TEST_F(AIPlaneTest, EffectsOnAPlaneLeaveWithItsDespawnSoTheNextLifeStartsBare) {
    AddPlayer(Ahead(300.f));
    const ObjectTemplate& fighter = Enemy();
    std::vector<SpawnRecord> markers, fires;
    const ObjectTemplate marker = LoggedTemplate("Marker", markers);
    const ObjectTemplate fire = LoggedTemplate("Fire", fires);
    struct Case {
        const char* what;
        bool lethalHit;  // else a missile lock puts the marker on it
    };
    for (const Case c : {Case{"a lock-on marker", false}, Case{"the dying fire", true}}) {
        SCOPED_TRACE(c.what);
        AIPlaneController& plane = Spawn(fighter);
        plane.fire = &fire;
        GameObject* effect = nullptr;
        if (c.lethalHit) {
            // Health falls to exactly zero, and the fire appears within this call, before any
            // frame runs. The dying phase lasts 2.75 s, so the plane is still in the air after the
            // one second below.
            plane.ReduceHealth(plane.maxHealth);
            ASSERT_FALSE(fires.empty());
            effect = fires.back().object;
        } else {
            effect = pool.Spawn(marker, plane.transform().Position(), Quaternion::Identity(),
                                &plane.transform());
        }
        ASSERT_EQ(effect->transform().Parent(), &plane.transform());
        clock.Seconds(1.0);
        // The end-of-run clean-up hands the plane back while the effect still runs.
        pool.Despawn(plane.gameObject());
        EXPECT_FALSE(pool.IsSpawned(*effect)) << "the effect went back to the pool with its host";
        AIPlaneController& again = Spawn(fighter);
        ASSERT_EQ(&again, &plane) << "the pool hands out the same instance";
        for (const Transform* child : again.transform().Children()) {
            EXPECT_NE(child, &effect->transform()) << "the new life still wears the old effect";
        }
        pool.Despawn(again.gameObject());
    }
}

TEST_F(AIPlaneTest, ItFiresAlongItsNoseOnItsGunCycleWithAVariedSound) {
    AddPlayer(Ahead(300.f));
    const double spawned = clock.Now();
    // A turn rate of zero keeps the nose from following the player, so the bullets must match the
    // plane's own heading, not the direction of the target.
    AIPlaneController& plane = Spawn(Enemy({.speed = 24.f, .turnRate = 0.f}));
    const double wait = plane.shootWaitTime.seconds;

    struct Pose {
        double clock;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Pose> poses;
    // Each of the five cycles may end up to one frame late, together 5/60 s or about 0.083 s,
    // which the extra 0.1 s covers. A sixth shot would need another full wait of at least 2 s.
    while (clock.Now() < spawned + 5.0 * wait + 0.1) {
        clock.Frames(1);
        poses.push_back({clock.Now(), plane.transform().Position(), plane.transform().Rotation()});
    }

    ASSERT_EQ(bullets.size(), 5u);
    double previous = spawned;
    for (const SpawnRecord& shot : bullets) {
        SCOPED_TRACE("shot at " + std::to_string(shot.clock));
        // Each cycle starts afresh in the frame the last one ended, so it may lag by a frame.
        EXPECT_GE(shot.clock, previous + wait - 1e-6);
        EXPECT_LE(shot.clock, previous + wait + 1.0 / 60.0 + 1e-6);
        previous = shot.clock;
        // Finds the pose the plane held at the end of the frame in which the shot was logged. At
        // 24 units per second a plane covers 0.4 units per frame, so the tolerance of 0.001 would
        // expose a bullet placed one frame early or late.
        const auto pose = std::find_if(poses.begin(), poses.end(), [&](const Pose& p) {
            return std::fabs(p.clock - shot.clock) < 1e-9;
        });
        ASSERT_NE(pose, poses.end());
        EXPECT_LT(Vector3::Distance(shot.position, pose->position), 1e-3f);
        EXPECT_LT(Quaternion::Angle(shot.rotation, pose->rotation), 0.01f);
    }

    const auto sounds = PlayedWith(gunClip);
    ASSERT_EQ(sounds.size(), bullets.size()) << "one gun sound per bullet";
    for (const auto& voice : sounds) {
        EXPECT_GE(voice.settings.pitch, AIPlaneController::kSoundVariationMin);
        EXPECT_LE(voice.settings.pitch, AIPlaneController::kSoundVariationMax);
    }
    EXPECT_NE(sounds.front().settings.pitch, sounds.back().settings.pitch) << "drawn per shot";
    EXPECT_TRUE(missiles.empty()) << "the first missile waits 30 s or more";
}

TEST_F(AIPlaneTest, MissilesWaitTheirCycleAndRespectTheCapOnEnemyMissilesInFlight) {
    PlaneController& player = AddPlayer(Ahead(300.f));
    // The count is static and outlives the test, so it is saved here and put back after the cases
    // that overwrite it.
    const std::int32_t saved = Missile::TotalMissleCount;
    struct Case {
        std::int32_t inFlight;
        bool launches;
    };
    // The cases bracket the limit: with two missiles in flight a third may still go, with three
    // already there the plane holds its fire.
    for (const Case c : {Case{0, true}, Case{2, true}, Case{3, false}, Case{6, false}}) {
        SCOPED_TRACE("enemy missiles in flight: " + std::to_string(c.inFlight));
        missiles.clear();
        bullets.clear();
        Missile::TotalMissleCount = c.inFlight;
        const std::size_t launchSounds = PlayedWith(launchClip).size();
        AIPlaneController& plane =
            Spawn(Enemy({.speed = 0.f, .shootCooldown = 0.4f, .missileCooldown = 1.f}));
        const double spawned = clock.Now();
        // Runs just past the first missile cycle. The extra 0.1 s allows for frame rounding and is
        // too short for a second launch.
        clock.Seconds(plane.missileWaitTime.seconds + 0.1);

        ASSERT_EQ(missiles.size(), c.launches ? 1u : 0u);
        EXPECT_FALSE(bullets.empty()) << "the gun is never limited";
        if (c.launches) {
            EXPECT_NEAR(missiles[0].clock, spawned + plane.missileWaitTime.seconds, 1.0 / 60.0);
            EXPECT_EQ(missiles[0].position, plane.transform().Position());
            auto* flight = missiles[0].object->GetComponent<Missile>();
            EXPECT_EQ(flight->target.Get(), &player.transform());
            EXPECT_FALSE(flight->isPlayer);
            // A missile counts itself when it is launched and is taken off again when it despawns,
            // which the last check of this test relies on.
            EXPECT_EQ(Missile::TotalMissleCount, c.inFlight + 1);
            EXPECT_EQ(PlayedWith(launchClip).size(), launchSounds + 1);
            pool.Despawn(*missiles[0].object);
        }
        pool.Despawn(plane.gameObject());
    }
    Missile::TotalMissleCount = saved;

    // With the class's own cycle the first attempt comes 30 to 36 s after the spawn.
    missiles.clear();
    AIPlaneController& plane = Spawn(Enemy({.speed = 0.f}));
    const double spawned = clock.Now();
    // Past the longest possible wait of 36 s plus a frame, yet far short of a second attempt,
    // which could come after 60 s at the earliest.
    clock.Seconds(36.2);
    ASSERT_EQ(missiles.size(), 1u);
    EXPECT_GE(missiles[0].clock - spawned, 30.0);
    EXPECT_LE(missiles[0].clock - spawned, 36.0 + 1.0 / 60.0);
    EXPECT_NEAR(missiles[0].clock - spawned, plane.missileWaitTime.seconds, 1.0 / 60.0);
    pool.Despawn(*missiles[0].object);
    EXPECT_EQ(Missile::TotalMissleCount, saved) << "only the flight itself counted";
}

TEST_F(AIPlaneTest, TheThrottleOfEachLookAtCycleFollowsTheDistanceToThePlayer) {
    struct Case {
        float distance;
        float low, high;
    };
    // 45 and 45.5 pin down the switch: at exactly 45 units the plane still throttles back to
    // between 0.5 and 1, and just beyond it speeds up to between 1.2 and 1.5.
    for (const Case c : {Case{60.f, 1.2f, 1.5f}, Case{45.5f, 1.2f, 1.5f}, Case{45.f, 0.5f, 1.f},
                         Case{20.f, 0.5f, 1.f}}) {
        SCOPED_TRACE("player at " + std::to_string(c.distance));
        PlaneController& player = AddPlayer(Ahead(c.distance));
        // Standing still, the distance is the case's whenever the cycle looks.
        const ObjectTemplate& source = Enemy({.speed = 0.f});
        std::vector<AIPlaneController*> planes;
        // The throttle is drawn at random within its range, so five planes give five samples per
        // distance.
        for (int i = 0; i < 5; ++i) {
            planes.push_back(&Spawn(source));
        }
        // Look-at waits are at most 6 s, so by now the planes have been through a cycle and hold a
        // throttle chosen for this distance.
        clock.Seconds(6.05);
        for (AIPlaneController* plane : planes) {
            EXPECT_NEAR(
                Vector3::Distance(plane->transform().Position(), player.transform().Position()),
                c.distance, 1e-3f);
            EXPECT_GE(plane->verticalInput, c.low);
            EXPECT_LE(plane->verticalInput, c.high);
            pool.Despawn(plane->gameObject());
        }
        // The old player has to be gone, with a frame for its removal, before the next case adds
        // one at another distance.
        engine.Destroy(&player.gameObject());
        clock.Frames(1);
    }
}

TEST_F(AIPlaneTest, ItTurnsTowardsThePlayerBanksIntoTheTurnAndStaysOnTheFlightSphere) {
    // Multiplying by side folds both directions into one set of checks: a turn to the player's
    // side comes out positive and the matching roll negative, whichever way the plane goes.
    for (const float side : {1.f, -1.f}) {
        SCOPED_TRACE(side > 0 ? "player to the right" : "player to the left");
        PlaneController& player = AddPlayer(Beside(150.f * side));
        AIPlaneController& plane = Spawn(Enemy({.speed = 24.f, .turnRate = 45.f}));
        // Keeps the best alignment over the four seconds, since the plane may swing past the
        // player afterwards. A dot product of 0.95 means the nose came within about 18 degrees of
        // the target.
        float bestAim = -1.f;
        for (int frame = 0; frame < 240; ++frame) {
            clock.Frames(1);
            const Transform& self = plane.transform();
            ASSERT_NEAR(self.Position().Magnitude(), kFlightRadius, 1e-3f) << "frame " << frame;
            ASSERT_NEAR(Vector3::Dot(self.Up(), self.Position().Normalized()), 1.f, 1e-4f);
            ASSERT_EQ(plane.planeForwardVelocity, plane.maxForwardSpeed);
            const Vector3 toPlayer = (player.transform().Position() - self.Position()).Normalized();
            bestAim = std::max(bestAim, Vector3::Dot(self.Forward(), toPlayer));
            if (frame == 30) {
                EXPECT_GT(plane._smoothedTurnSpeed * side, 0.f) << "turns to the player's side";
                // Euler angles can come back as 350 where -10 is meant. DeltaAngle from zero maps
                // them to the range around zero, so that the sign tells the side of the roll.
                const float roll =
                    Mathf::DeltaAngle(0.f, plane.visual->transform().LocalEulerAngles().z);
                EXPECT_LT(roll * side, -1.f) << "the model rolls into the turn";
            }
        }
        EXPECT_GT(bestAim, 0.95f) << "the nose came round onto the player";
        pool.Despawn(plane.gameObject());
        engine.Destroy(&player.gameObject());
        clock.Frames(1);
    }
}

TEST_F(AIPlaneTest, EveryAcceptedHitPunchesTheModelAndSparks) {
    AddPlayer(Ahead(300.f));
    AIPlaneController& plane = Spawn(Enemy({.speed = 0.f}));
    // With the player dead ahead there is no turn to bank into, so any change from this rotation
    // comes from the punch.
    const Quaternion model = plane.visual->transform().LocalRotation();
    plane.ReduceHealth(10);
    float swing = 0.f;
    for (int frame = 0; frame < 20; ++frame) {
        clock.Frames(1);
        swing =
            std::max(swing, Quaternion::Angle(plane.visual->transform().LocalRotation(), model));
    }
    EXPECT_GT(swing, 5.f) << "the model is punched";
    // Together with the 20 frames above this makes about 1.2 s since the hit, by which time the
    // model must be back at rest.
    clock.Seconds(0.9);
    EXPECT_LT(Quaternion::Angle(plane.visual->transform().LocalRotation(), model), 0.1f)
        << "the punch ends where it began";

    plane.ReduceHealth(1000);  // lethal: still a hit
    plane.ReduceHealth(10);    // dying: ignored
    // Two sparks for three calls: the first hit and the lethal one count, while the call on the
    // dying plane leaves no trace.
    ASSERT_EQ(hits.size(), 2u);
    for (const SpawnRecord& hit : hits) {
        EXPECT_LT(Vector3::Distance(hit.position, plane.transform().Position()), 1e-3f);
        EXPECT_LT(Quaternion::Angle(hit.rotation, plane.transform().Rotation()), 0.01f)
            << "faces the plane's nose, with its up as up";
    }
}

TEST_F(AIPlaneTest, AShotDownPlaneDropsFiveCoinsAlongItsPathAndIsCountedOnce) {
    AddPlayer(Ahead(400.f), 100, 100);
    const ObjectTemplate& source = Enemy({.speed = 24.f});
    AIPlaneController& plane = Spawn(source);

    struct AtDeath {
        std::int32_t enemyCount, kills, recorded;
        bool listed, spawned;
    };
    std::vector<AtDeath> deaths;
    // The snapshot has to be taken inside the event, because the plane leaves the list and returns
    // to the pool right after it. One listener serves both lives, as the second reuses the same
    // instance.
    events.OnEnemyDeath.AddListener(nullptr, [&] {
        deaths.push_back({roster.EnemyCount, roster.EnemyKilled(), run.enemyKilled,
                          !roster.activeEnemiesList.empty(), pool.IsSpawned(plane.gameObject())});
    });

    for (int life = 1; life <= 2; ++life) {
        SCOPED_TRACE("death " + std::to_string(life));
        coins.clear();
        clock.Seconds(1.0);
        const double hit = clock.Now();
        plane.ReduceHealth(1000);
        std::vector<Vector3> path;
        // Four seconds outlast the whole sequence, so a surplus coin or a second death would show
        // up as well.
        for (int frame = 0; frame < 4 * 60; ++frame) {
            clock.Frames(1);
            if (plane.isSpawned) {
                path.push_back(plane.transform().Position());
            }
        }

        ASSERT_EQ(coins.size(), 5u);
        for (std::size_t i = 0; i < coins.size(); ++i) {
            // Coins fall every 0.5 s after the hit, the first at 0.5 s and the fifth at 2.5 s. At
            // 24 units per second that puts 24 × 0.5 = 12 units between neighbours.
            EXPECT_NEAR(coins[i].clock, hit + 0.5 * static_cast<double>(i + 1), 1e-6)
                << "coin " << i;
            if (i > 0) {
                EXPECT_NEAR(Vector3::Distance(coins[i].position, coins[i - 1].position), 12.f, 0.5f)
                    << "it flies on at 24 units per second while dying";
            }
        }
        // 2.75 s are 165 frames. In the last of them the plane explodes and is despawned before
        // its position could be noted, which leaves 164.
        EXPECT_EQ(path.size(), 164u) << "flies every frame until it explodes at 2.75 s";
        ASSERT_EQ(deaths.size(), static_cast<std::size_t>(life)) << "one death per life";
        EXPECT_EQ(deaths.back().enemyCount, 0) << "lowered before the announcement";
        EXPECT_EQ(deaths.back().kills, life);
        EXPECT_EQ(deaths.back().recorded, life) << "mirrored into the run record";
        EXPECT_TRUE(deaths.back().listed) << "still listed while the spawner hears of it";
        EXPECT_TRUE(deaths.back().spawned);
        EXPECT_TRUE(roster.activeEnemiesList.empty());
        EXPECT_FALSE(pool.IsSpawned(plane.gameObject()));
        // The coin count belongs to one life and must be back at zero, since the next life starts
        // on this same instance and owes five coins again.
        EXPECT_EQ(plane.coinsInstantiated, 0);

        ASSERT_EQ(&Spawn(source), &plane) << "the next life is the same instance";
    }
    EXPECT_EQ(roster.EnemyKilled(), 2);
    EXPECT_EQ(run.enemyKilled, 2);
}

TEST_F(AIPlaneTest, ADyingPlaneFiresOnlyWhileThePlayerIsNear) {
    for (const float distance : {30.f, 100.f}) {
        SCOPED_TRACE("player at " + std::to_string(distance));
        AddPlayer(Ahead(distance));
        AIPlaneController& plane = Spawn(Enemy({.speed = 0.f, .shootCooldown = 0.25f}));
        bullets.clear();
        plane.ReduceHealth(1000);
        // Stops just before the explosion at 2.75 s, so the shots counted below were fired while
        // dying. The further 0.2 s then carries the plane past its end.
        clock.Seconds(2.7);
        if (distance < plane.distanceToShootFrom) {
            EXPECT_GE(bullets.size(), 5u);
        } else {
            EXPECT_TRUE(bullets.empty());
        }
        clock.Seconds(0.2);
        EXPECT_FALSE(plane.isSpawned);
    }
}

TEST_F(AIPlaneTest, AHeartAlwaysDropsForAWoundedPlayerAndAQuarterOfTheTimeOtherwise) {
    struct Case {
        int health, maxHealth;
        bool always;
    };
    const ObjectTemplate& source = Enemy<DeathProbe>();
    int deathsSoFar = 0;
    // The line is drawn at half health, the half included: 50 of 100 is wounded, 51 is not. The
    // odd maximum checks the rounding, as 50 of 101 is 49.5 percent and always yields a heart,
    // while 51 of 101 is 50.5 percent and does not.
    for (const Case c : {Case{50, 100, true}, Case{10, 100, true}, Case{51, 100, false},
                         Case{100, 100, false}, Case{50, 101, true}, Case{51, 101, false}}) {
        SCOPED_TRACE("player at " + std::to_string(c.health) + " of " +
                     std::to_string(c.maxHealth));
        PlaneController& player = AddPlayer(Ahead(300.f), c.health, c.maxHealth);
        hearts.clear();
        constexpr int kDeaths = 400;
        for (int i = 0; i < kDeaths; ++i) {
            // Going straight to the death step skips the dying phase, so 400 deaths need no
            // frames. Each one frees the instance for the next spawn.
            Spawn<DeathProbe>(source).Die();
        }
        deathsSoFar += kDeaths;
        if (c.always) {
            EXPECT_EQ(hearts.size(), static_cast<std::size_t>(kDeaths));
        } else {
            // 100 expected; the bounds lie three standard deviations out.
            EXPECT_GE(hearts.size(), 74u);
            EXPECT_LE(hearts.size(), 126u);
        }
        // The roster's kill count runs on through the cases, so it is compared with the running
        // total and not with 400.
        EXPECT_EQ(roster.EnemyKilled(), deathsSoFar);
        EXPECT_EQ(roster.EnemyCount, 0);
        for (const SpawnRecord& drop : hearts) {
            pool.Despawn(*drop.object);
        }
        engine.Destroy(&player.gameObject());
        clock.Frames(1);
    }
}

TEST_F(AIPlaneTest, TheBossFiresAPairOfBulletsSideBySideWithTwoSounds) {
    AddPlayer(Ahead(300.f));
    // Standing still, the boss is at the end of the wait where it was when it fired, so its
    // current pose can be used to check the bullets.
    auto& boss = Spawn<AIBossPlaneController>(Enemy<AIBossPlaneController>({.speed = 0.f}));
    ASSERT_EQ(boss.shootPivotOffset, 10.f);
    // One gun cycle and a little more, so exactly one pair is out: 10 units to either side of the
    // middle, 20 apart.
    clock.Seconds(boss.shootWaitTime.seconds + 0.05);

    ASSERT_EQ(bullets.size(), 2u);
    const Transform& self = boss.transform();
    EXPECT_EQ(bullets[0].clock, bullets[1].clock) << "both guns fire in one cycle";
    EXPECT_LT(Vector3::Distance(bullets[0].position, self.Position() - self.Right() * 10.f), 1e-3f)
        << "left gun first";
    EXPECT_LT(Vector3::Distance(bullets[1].position, self.Position() + self.Right() * 10.f), 1e-3f);
    for (const SpawnRecord& shot : bullets) {
        EXPECT_LT(Quaternion::Angle(shot.rotation, self.Rotation()), 0.01f);
    }
    EXPECT_EQ(PlayedWith(gunClip).size(), 2u);
}

/// The shipped enemies against the shipped player planes.
TEST_F(AIPlaneTest, TheShippedEnemiesCanBeOutTurnedAndAreOutrunByTheirOwnBullets) {
    // The layers must be set up before the shipped templates build their objects, whose layer is
    // checked below.
    GameLayers::Configure();
    const PlaneDataList planes = PlaneModels::LoadPlanes(GameDataFile("planes.json"));
    ASSERT_FALSE(planes.list.empty());
    float slowestTurn = Mathf::Infinity;
    float fastestPlane = 0.f;
    for (const auto& record : planes.list) {
        slowestTurn = std::min(slowestTurn, record->yRotationSpeed);
        // A player plane's configured speed is converted by FlightSpeed first, whereas an enemy's
        // maxForwardSpeed is already in units per second, as the coin spacing above shows. Only
        // then can the two be compared.
        fastestPlane =
            std::max(fastestPlane, PlaneController::FlightSpeed(record->maxForwardSpeed));
    }
    AddPlayer(Ahead(300.f));

    struct Case {
        const ObjectTemplate* source;
        const char* model;
    };
    for (const Case c : {Case{&EnemyTemplates::Fighter(), EnemyTemplates::kFighterModel},
                         Case{&EnemyTemplates::Boss(), EnemyTemplates::kBossModel}}) {
        SCOPED_TRACE(c.source->Name());
        AIPlaneController& plane = Spawn(*c.source);
        // Being below the slowest-turning player plane puts the enemy below all of them, so
        // whichever plane is chosen can shake it off in a turn.
        EXPECT_LT(plane.yRotationSpeed, slowestTurn) << "every player plane out-turns it";
        EXPECT_LE(plane.maxForwardSpeed, fastestPlane);
        // The bullet has to leave its own shooter behind clearly, at no less than twice its speed,
        // and also catch the fastest player plane.
        EXPECT_GE(ProjectileTemplates::kEnemyBulletSpeed, 2.f * plane.maxForwardSpeed);
        EXPECT_GT(ProjectileTemplates::kEnemyBulletSpeed, fastestPlane);

        GameObject& root = plane.gameObject();
        EXPECT_EQ(root.Layer(), GameLayers::kEnemy);
        ASSERT_NE(root.GetComponent<SphereCollider>(), nullptr) << "health and collider together";
        EXPECT_FALSE(plane.shootAudioClips.empty());
        EXPECT_EQ(plane.bulletTemplate, &ProjectileTemplates::EnemyBullet());
        EXPECT_EQ(plane.missileTemplate, &ProjectileTemplates::EnemyMissile());
        EXPECT_EQ(plane.heartTemplate, &EnemyTemplates::Heart());
        ASSERT_TRUE(plane.visual);
        EXPECT_EQ(plane.visual->Name(), c.model);
        EXPECT_NE(plane.fire, nullptr);
        EXPECT_NE(plane.explosion, nullptr);
    }
    // The boss is the second case and so the last to join the list. This confirms that its
    // template carries the boss controller, which the spawn through the base type would not
    // reveal.
    EXPECT_NE(roster.activeEnemiesList.back()->GetComponent<AIBossPlaneController>(), nullptr);
}

}  // namespace
}  // namespace aero::test
