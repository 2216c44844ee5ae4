/*
 * Runs the ground launcher through simulated frames and checks when it fires, where its turret
 * points and what each missile is told. Two tests build a small launcher by hand at kGround, move
 * the player in and out of its range, and read the launches vector, which the fixture's own
 * missile template fills through a log component. The third takes the launchers that
 * PlaceGroundLaunchers sets out and watches the shared missile counter, because launches is wired
 * only to the fixture's template. The player is added before the launchers in each test, and a
 * launcher takes it as its target when its first frame runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/rigidbody.h"
#include "game/combat/combat_stage.h"
#include "game/combat/ground_missile_system.h"
#include "game/combat/missile.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/projectile_templates.h"

namespace aero::test {
namespace {

class GroundMissileTest : public CombatStage {
  protected:
    static constexpr Vector3 kGround{0.f, 0.f, kWorldRadius};
    static constexpr double kFrame = 1.0 / 60.0;

    // Every launch writes a diagnostic line; the game runs with the log off.
    GroundMissileTest() { Log::SetEnabled(false); }

    // Builds root, turret and muzzle as a chain of children, so turning the turret swings the
    // muzzle with it. With nothing turned, the muzzle sits 1.8 above the root and 2 ahead of it.
    // The references are wired by hand before any frame runs, so the system's first frame already
    // finds them.
    GroundMissileSystem& AddLauncher(float range) {
        Engine::ConstructionScope scope(engine);
        GameObject* root = GameObject::Create("Launcher");
        root->transform().SetPosition(kGround);
        GameObject* turret = GameObject::Create("Turret", &root->transform());
        turret->transform().SetLocalPosition({0.f, 1.5f, 0.f});
        GameObject* muzzle = GameObject::Create("Muzzle", &turret->transform());
        muzzle->transform().SetLocalPosition({0.f, 0.3f, 2.f});
        auto* system = root->AddComponent<GroundMissileSystem>();
        system->launcher = &turret->transform();
        system->pivot = &muzzle->transform();
        system->missileTemplate = &missile;
        system->distanceToShootFrom = range;
        return *system;
    }

    /// How squarely the turret faces the player: 1 when it looks straight at it.
    static float Aim(const GroundMissileSystem& system, const Transform& player) {
        const Transform& turret = *system.launcher.Get();
        // Both vectors have length 1, so the dot product is the cosine of the angle between them;
        // the 0.9999 asked for below allows about 0.8 degrees.
        return Vector3::Dot(turret.Forward(), (player.Position() - turret.Position()).Normalized());
    }

    // The log components hold a pointer to this vector, so a test that needs a fresh start clears
    // it in place.
    std::vector<SpawnRecord> launches;
    ObjectTemplate missile{"Missile", [this](GameObject& root) {
                               root.AddComponent<Rigidbody>();
                               root.AddComponent<Missile>();
                               root.AddComponent<SpawnLog>()->log = &launches;
                           }};
};

TEST_F(GroundMissileTest, ItFiresOnlyAtAPlayerWithinRangeButAlwaysTurnsToFollowIt) {
    struct Case {
        const char* what;
        float range;
        float distance;
        std::size_t launches;  // in 5 s: at once, after 2 s and a frame, and again
    };
    // A cycle lasts 2 s and a frame, so in range the launches fall at about 0, 2.02 and 4.03 s;
    // the fourth would come near 6.05 s, outside the 5 s watched.
    const std::vector<Case> cases = {
        {"in range", 70.f, 50.f, 3},
        {"range left at 0", 0.f, 0.5f, 0},
        {"just outside", 70.f, 70.01f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launches.clear();
        PlaneController& player = AddPlayer(kGround + Vector3(c.distance, 0.f, 0.f));
        GroundMissileSystem& system = AddLauncher(c.range);
        clock.Frames(1);
        EXPECT_EQ(system.target.Get(), &player.transform()) << "takes the player when it starts";
        EXPECT_GT(Aim(system, player.transform()), 0.9999f);

        // The player moves round the launcher at the same distance: the turret follows.
        player.transform().SetPosition(kGround +
                                       Vector3(0.f, c.distance * 0.6f, c.distance * 0.8f));
        // The squares of 0.6 and 0.8 add up to 1, so the move keeps the distance and with it the
        // case's answer on range.
        clock.Frames(1);
        EXPECT_GT(Aim(system, player.transform()), 0.9999f);
        // Two single frames have already run, so this brings the case to 5 s in all.
        clock.Seconds(5.0 - 2.0 * kFrame);
        EXPECT_EQ(launches.size(), c.launches);

        // Player and launcher both go, and a frame passes, before the next case adds its own pair;
        // otherwise an old launcher could add to the next count.
        engine.Destroy(&system.gameObject());
        engine.Destroy(&player.gameObject());
        clock.Frames(1);
    }
}

TEST_F(GroundMissileTest,
       ThePlaneEnteringRangeDrawsAMissileAtOnceAndThenOneEveryTwoSecondsAndAFrame) {
    PlaneController& player = AddPlayer(kGround + Vector3(0.f, 100.f, 0.f));
    GroundMissileSystem& system = AddLauncher(70.f);
    clock.Seconds(1.0);
    ASSERT_TRUE(launches.empty());

    player.transform().SetPosition(kGround + Vector3(0.f, 20.f, 30.f));
    // The muzzle's pose is copied before the frame runs, while the turret still points at the
    // plane's old place. The launch must match this pose, so the shot leaves before the turret
    // swings round to the new position.
    const Transform& muzzle = *system.pivot.Get();
    const Vector3 muzzleAt = muzzle.Position();
    const Quaternion muzzleAim = muzzle.Rotation();
    clock.Frames(1);
    ASSERT_EQ(launches.size(), 1u) << "in the frame the plane came into range";
    EXPECT_NEAR(launches[0].clock, clock.Now(), 1e-9);
    EXPECT_LT(Vector3::Distance(launches[0].position, muzzleAt), 1e-4f);
    EXPECT_LT(Quaternion::Angle(launches[0].rotation, muzzleAim), 0.01f);
    const Missile& flight = *launches[0].object->GetComponent<Missile>();
    EXPECT_EQ(flight.target.Get(), &player.transform());
    EXPECT_FALSE(flight.isPlayer);
    // These three come from the launcher's call, not from the missile's own defaults, which the
    // missile tests put at 10 s, 45 and 95.
    EXPECT_EQ(flight.destroyTime, 60);
    EXPECT_EQ(flight._speed, 55.f);
    EXPECT_EQ(flight._rotateSpeed, 130.f);

    clock.Seconds(4.1);
    ASSERT_EQ(launches.size(), 3u);
    for (std::size_t i = 1; i < launches.size(); ++i) {
        EXPECT_NEAR(launches[i].clock - launches[i - 1].clock, 2.0 + kFrame, 1e-6)
            << "launch " << i;
    }

    // Leaving range does not cut the running cycle short, and no cycle follows it.
    player.transform().SetPosition(kGround + Vector3(0.f, 150.f, 0.f));
    // The third launch opened the cycle that is running now. It ends about 2.017 s after that
    // launch, so the checks at 1.9 and 2.05 s lie on either side of its end.
    const double last = launches.back().clock;
    clock.Until(last + 1.9);
    EXPECT_TRUE(system.isShooting);
    clock.Until(last + 2.05);
    EXPECT_FALSE(system.isShooting);
    clock.Seconds(3.0);
    EXPECT_EQ(launches.size(), 3u);
}

TEST_F(GroundMissileTest, LaunchersStandOnTheWorldAroundWhereRunsBeginAndFireAtAPlaneOverhead) {
    // Where and how the first flight step of a run leaves the menu's parked pose.
    PlaneController& player = AddPlayer(Vector3::Zero());
    clock.Frames(1);
    // Called by hand so that the plane leaves the world's centre for its flight height; the
    // distances below are measured from the point it reaches.
    player.PlaneMovement();
    const Vector3 start = player.transform().Position();
    const Vector3 heading = player.transform().Forward();
    ASSERT_NEAR(start.Magnitude(), kFlightRadius, 1e-3f);

    const std::vector<GroundMissileSystem*> placed = PlaceGroundLaunchers(kWorldRadius);
    ASSERT_GE(placed.size(), 2u);
    bool oneAhead = false;
    for (const GroundMissileSystem* system : placed) {
        const Transform& self = system->transform();
        const Vector3 position = self.Position();
        SCOPED_TRACE(::testing::Message() << "launcher at " << position);
        EXPECT_NEAR(position.Magnitude(), kWorldRadius, 1e-2f);
        EXPECT_GT(Vector3::Dot(self.Up(), position.Normalized()), 0.9999f) << "stands upright";
        const float fromStart = Vector3::Distance(position, start);
        EXPECT_GT(fromStart, system->distanceToShootFrom) << "a run does not begin under fire";
        EXPECT_LT(fromStart, 300.f) << "near where runs begin";
        EXPECT_EQ(system->missileTemplate, &EnemyTemplates::GroundMissile());
        ASSERT_TRUE(system->launcher);
        ASSERT_TRUE(system->pivot);
        // The start point, seen from the world's centre, is also the local up direction.
        // Projecting it out leaves the bearing along the ground, and a dot product above 0.99 with
        // the heading means within about 8 degrees.
        const Vector3 toward = Vector3::ProjectOnPlane(position - start, start).Normalized();
        oneAhead = oneAhead || Vector3::Dot(toward, heading) > 0.99f;
    }
    EXPECT_TRUE(oneAhead) << "one waits ahead on the first heading";

    clock.Frames(1);
    // Read after a frame has let the launchers start, and compared as a difference because the
    // counter is static and shared by all missiles.
    const int before = Missile::TotalMissleCount;
    const Vector3 overhead = placed.front()->transform().Position().Normalized() * kFlightRadius;
    player.transform().SetPosition(overhead);
    clock.Frames(1);
    EXPECT_EQ(Missile::TotalMissleCount, before + 1) << "an enemy missile is on its way";
}

}  // namespace
}  // namespace aero::test
