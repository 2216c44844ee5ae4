/*
 * Drives a health component through hits, heals and its dying phase on a simulated clock, checking
 * health, hooks and spawned effects along the way. The fixture builds one object at full health
 * whose hooks append to a list, so a test acts, moves the clock and compares the list in order. A
 * lethal hit sets off a chain that runs on by itself for 2.75 s, so the order of acts and clock
 * steps matters. The last test uses the plain base class and reads the log instead.
 */
#include "game/combat/alive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/object_template.h"
#include "engine/diag/log.h"
#include "engine/pool/object_pool.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// Logs every hook it receives, with the health it saw.
class RecordingAlive : public Alive {
  public:
    std::vector<std::string> calls;

  protected:
    void OnDamageRecieved() override { calls.push_back("damage " + std::to_string(currentHealth)); }
    void OnHealthIncrease() override { calls.push_back("heal " + std::to_string(currentHealth)); }
    // The first entry is pushed before the coroutine suspends and the second a frame later, so the
    // place of "trail begins" in the list shows whether the trail was started inside ReduceHealth
    // or afterwards.
    Routine OnDeathTrail() override {
        calls.push_back("trail begins");
        co_await NextFrame();
        calls.push_back("trail ends");
    }
    void Death() override { calls.push_back("death"); }
};

class AliveTest : public ::testing::Test {
  protected:
    AliveTest() {
        GameObject* object = GameObject::Create("Target");
        object->transform().SetPosition({3, 4, 5});
        alive = object->AddComponent<RecordingAlive>();
        alive->fire = &fireEffect;
        alive->explosion = &explosionEffect;
        alive->currentHealth = alive->maxHealth;
        // Tests begin at 1 s, so an explosion due 2.75 s after an immediate hit comes at 3.75 s.
        clock.Seconds(1);
    }

    /// Instances of `effect` that are out in the scene.
    std::vector<GameObject*> Spawned(const ObjectTemplate& effect) {
        std::vector<GameObject*> found;
        for (Transform* t : engine.FindObjectsOfType<Transform>()) {
            if (t->gameObject().Name() == effect.Name()) {
                found.push_back(&t->gameObject());
            }
        }
        return found;
    }

    Engine engine;
    FrameClock clock{engine};
    ObjectTemplate fireEffect{"Fire", [](GameObject&) {}};
    ObjectTemplate explosionEffect{"Explosion", [](GameObject&) {}};
    RecordingAlive* alive = nullptr;
};

TEST_F(AliveTest, DamageAndHealingClampAndRunTheirHooks) {
    struct Case {
        const char* what;
        int maxHealth, health;
        float multiplier;
        int damage, heal;  // one of them is used
        int expectedHealth;
        std::vector<std::string> hooks;
    };
    // Products halfway between two integers go to the even one: 5 * 0.5 = 2.5 takes 2 from 40, and
    // 7 * 0.5 = 3.5 takes 4. A heal stops at the maximum, 90 + 25 giving 100 and not 115, but
    // health already above it, such as 120, is not pulled down.
    const std::vector<Case> cases = {
        {"hit of 10", 100, 100, 1.f, 10, 0, 90, {"damage 90"}},
        {"hit of 30", 100, 100, 1.f, 30, 0, 70, {"damage 70"}},
        {"hit of 0 still runs the hook", 100, 40, 1.f, 0, 0, 40, {"damage 40"}},
        {"product rounding to 0", 100, 40, 0.1f, 4, 0, 40, {"damage 40"}},
        {"2.5 rounds to 2", 100, 40, 0.5f, 5, 0, 38, {"damage 38"}},
        {"3.5 rounds to 4", 100, 40, 0.5f, 7, 0, 36, {"damage 36"}},
        {"heal 25 on 90", 100, 90, 1.f, 0, 25, 100, {"heal 100"}},
        {"heal within the gap", 100, 50, 1.f, 0, 20, 70, {"heal 70"}},
        {"heal at full does nothing", 100, 100, 1.f, 0, 25, 100, {}},
        {"heal above full does nothing", 100, 120, 1.f, 0, 5, 120, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One object serves all rows, so each row sets the fields it depends on. isDead is not
        // reset, so a lethal row would spoil the rows after it.
        alive->maxHealth = c.maxHealth;
        alive->currentHealth = c.health;
        alive->damageMultiplier = c.multiplier;
        alive->calls.clear();
        // A heal of 0 marks a damage row, which is how the hit of 0 reaches ReduceHealth.
        if (c.heal != 0) {
            alive->IncreaseHealth(c.heal);
        } else {
            alive->ReduceHealth(c.damage);
        }
        EXPECT_EQ(alive->currentHealth, c.expectedHealth);
        EXPECT_EQ(alive->calls, c.hooks);
        EXPECT_FALSE(alive->isDead);
        EXPECT_FALSE(alive->IsInvoking("Explosion"));
    }
}

TEST_F(AliveTest, TheLethalHitStartsTheDyingPhaseAndExplodesAfterTwoPointSevenFiveSeconds) {
    alive->currentHealth = 70;
    alive->ReduceHealth(80);

    EXPECT_EQ(alive->currentHealth, 0) << "never negative";
    EXPECT_TRUE(alive->isDead);
    EXPECT_THAT(alive->calls, ElementsAre("trail begins", "damage 0"))
        << "the trail starts at once; the hook runs after the death steps, seeing 0";
    const auto fires = Spawned(fireEffect);
    ASSERT_EQ(fires.size(), 1u);
    EXPECT_EQ(fires[0]->transform().Parent(), &alive->transform()) << "rides with the object";
    EXPECT_TRUE(ObjectPool::Current().IsSpawned(*fires[0]));
    EXPECT_TRUE(alive->IsInvoking("Explosion"));

    // Hit at 1 s: the explosion comes in the first frame at or after 3.75 s.
    alive->calls.clear();
    alive->transform().SetPosition({7, 8, 9});  // it keeps flying while dying
    // Stops one frame short of the deadline, so that the next single frame has to bring the
    // explosion.
    clock.Until(3.75 - 1.0 / 60.0);
    EXPECT_THAT(alive->calls, ElementsAre("trail ends"));
    EXPECT_THAT(Spawned(explosionEffect), IsEmpty());
    clock.Frames(1);
    EXPECT_THAT(alive->calls, ElementsAre("trail ends", "death"));
    const auto explosions = Spawned(explosionEffect);
    ASSERT_EQ(explosions.size(), 1u);
    // The place is taken when the explosion comes, not at the hit, when the object stood at (3, 4,
    // 5). Unlike the fire, the explosion has no parent and does not move with the object.
    EXPECT_EQ(explosions[0]->transform().Position(), Vector3(7, 8, 9));
    EXPECT_EQ(explosions[0]->transform().Parent(), nullptr);
    EXPECT_EQ(explosions[0]->transform().Rotation(), Quaternion::Identity());

    clock.Seconds(5);
    EXPECT_THAT(alive->calls, ElementsAre("trail ends", "death")) << "explodes once";
}

TEST_F(AliveTest, HitsDuringAndAfterTheDyingPhaseDoNothing) {
    alive->ReduceHealth(1000);
    alive->calls.clear();
    clock.Seconds(1);
    alive->ReduceHealth(10);
    alive->ReduceHealth(0);
    EXPECT_THAT(alive->calls, ElementsAre("trail ends")) << "no hook while dying";
    clock.Seconds(2);
    EXPECT_THAT(alive->calls, ElementsAre("trail ends", "death"));
    alive->ReduceHealth(10);
    clock.Seconds(3);
    EXPECT_THAT(alive->calls, ElementsAre("trail ends", "death")) << "no hook after death";
    EXPECT_EQ(alive->currentHealth, 0);
    EXPECT_EQ(Spawned(fireEffect).size(), 1u) << "no second fire";
    EXPECT_EQ(Spawned(explosionEffect).size(), 1u) << "no second explosion";
}

TEST_F(AliveTest, HealingWhileDyingRaisesHealthButTheObjectStillExplodes) {
    alive->ReduceHealth(100);
    clock.Seconds(1);
    // isDead blocks damage but not healing, so 0 + 25 = 25. The health gained does not call off
    // the explosion, which still comes 2.75 s after the hit.
    alive->IncreaseHealth(25);
    EXPECT_EQ(alive->currentHealth, 25);
    EXPECT_TRUE(alive->isDead) << "healing does not clear it";
    clock.Seconds(2);
    EXPECT_THAT(alive->calls,
                ElementsAre("trail begins", "damage 0", "trail ends", "heal 25", "death"));
    EXPECT_TRUE(alive->isDead);
}

TEST_F(AliveTest, AHealWhileDyingLetsNoHitThroughAndTheObjectExplodesOnce) {
    alive->ReduceHealth(100);
    clock.Seconds(1);
    alive->IncreaseHealth(25);
    // This hit would take 25 to 0 and start a second dying phase if the check were on health and
    // not on isDead.
    alive->ReduceHealth(25);
    EXPECT_EQ(alive->currentHealth, 25) << "dead stays dead until restarted";
    clock.Seconds(5);
    alive->ReduceHealth(25);
    EXPECT_EQ(alive->currentHealth, 25);
    EXPECT_THAT(alive->calls,
                ElementsAre("trail begins", "damage 0", "trail ends", "heal 25", "death"));
    EXPECT_EQ(Spawned(fireEffect).size(), 1u);
    EXPECT_EQ(Spawned(explosionEffect).size(), 1u);
}

TEST_F(AliveTest, DestroyingTheObjectDropsThePendingExplosion) {
    alive->ReduceHealth(100);
    Destroy(&alive->gameObject());
    clock.Seconds(4);
    EXPECT_THAT(Spawned(explosionEffect), IsEmpty());
}

TEST(AliveBase, UnsuppliedHooksOnlyLog) {
    std::vector<std::string> lines;
    Log::SetSink([&](LogLevel level, std::string_view line) {
        lines.push_back(std::string(level == LogLevel::Error ? "error: " : "warning: ") +
                        std::string(line));
    });
    {
        // The inner block ends the engine while the sink is still set, so a line logged during
        // teardown would also be compared.
        Engine engine;
        FrameClock clock(engine);
        auto* alive = GameObject::Create("Bare")->AddComponent<Alive>();
        alive->currentHealth = 100;
        alive->IncreaseHealth(0);  // at full: nothing
        // Health goes 100, 90, 95, and then 95 - 200 is clamped to 0.
        alive->ReduceHealth(10);
        alive->IncreaseHealth(5);
        alive->ReduceHealth(200);
        clock.Seconds(3);
        EXPECT_EQ(alive->currentHealth, 0);
    }
    // The sink's lambda refers to the local list, so it must be dropped before the list goes out
    // of scope.
    Log::SetSink(nullptr);
    EXPECT_THAT(lines,
                ElementsAre("warning: The virtual OnDamageRecieved() is not ovveriden",
                            "warning: The virtual OnHealthIncrease() is not ovveriden",
                            "warning: The virtual OnDeathTrail() is not ovveriden - null return",
                            "warning: The virtual OnDamageRecieved() is not ovveriden",
                            "error: The virtual Death() is not ovveriden"));
}

}  // namespace
}  // namespace aero::test
