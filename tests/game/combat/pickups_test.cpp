/*
 * Puts the game's coins, hearts and particle effects through simulated frames and checks what
 * collecting them changes and when they return to the pool. Drop spawns a pickup at kDrop, and
 * Enter moves a body onto it and waits for a physics step to notice. The results are then read
 * from the run record, the roster lists, the sounds played and the totals announced. Collecting
 * takes a pickup off its list at once though it stays in flight for half a second, while one that
 * merely expires stays listed. Pooled instances are reused, so several tests look for traces of an
 * earlier life.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/physics/sphere_collider.h"
#include "engine/render/particle_system.h"
#include "game/combat/alive.h"
#include "game/combat/combat_stage.h"
#include "game/combat/despawn_particle.h"
#include "game/combat/gain_coin.h"
#include "game/combat/gain_health.h"
#include "game/combat/self_despawn.h"
#include "game/combat/self_destroy.h"
#include "game/sound/game_sound.h"
#include "scenes/config/game_layers.h"
#include "scenes/templates/enemy_templates.h"

namespace aero::test {
namespace {

/// Health that counts the heals it hears.
class Collector : public Alive {
  public:
    int heals = 0;

  protected:
    void OnDamageRecieved() override {}
    void OnHealthIncrease() override { ++heals; }
    // The co_return makes this a coroutine that ends without doing anything, as the Routine return
    // type needs.
    Routine OnDeathTrail() override { co_return; }
    void Death() override {}
};

/// The shipped coin and heart, collected by bodies on the player's layer.
class PickupsTest : public CombatStage {
  protected:
    static constexpr Vector3 kDrop{0.f, 0.f, kFlightRadius};
    static constexpr Vector3 kAway{0.f, 60.f, kFlightRadius};
    static constexpr double kFrame = 1.0 / 60.0;

    PickupsTest() {
        GameLayers::Configure();
        auto* sound = GameObject::Create("GameSound")->AddComponent<GameSound>();
        sound->typeClips = {{GameSoundType::coin_collect, coinClip},
                            {GameSoundType::health_collect, heartClip}};
        sound->SetupGameSound();
        // Collects each total as it is announced, so a test can see both its value and how often
        // it was sent.
        events.OnCoinUpdate.AddListener(nullptr, [this](int total) { totals.push_back(total); });
        clock.Frames(1);
    }

    /// A body on the player's layer, away from every pickup; with health unless told otherwise.
    GameObject& AddBody(bool withHealth = true, int health = 100) {
        GameObject* body = GameObject::Create("Body");
        body->SetLayer(GameLayers::kPlayer);
        body->transform().SetPosition(kAway);
        body->AddComponent<SphereCollider>(1.f);
        if (withHealth) {
            auto* alive = body->AddComponent<Collector>();
            alive->currentHealth = health;
        }
        return *body;
    }

    // The pool keeps the object after a return, so the reference can still be read once the pickup
    // has gone back.
    GameObject& Drop(const ObjectTemplate& source) {
        return *pool.Spawn(source, kDrop, Quaternion::Identity());
    }

    /// Moves `body` into the pickup's volume and runs frames until a physics step has seen it.
    double Enter(GameObject& body, Vector3 offset = {1.5f, 0.f, 0.f}) {
        // Two frames last 33 ms and a physics step 20 ms. The time returned can therefore be up to
        // two frames later than the touch itself, and callers leave that much room in their
        // checks.
        body.transform().SetPosition(kDrop + offset);
        clock.Frames(2);  // at 60 fps, two frames always hold a 50 Hz physics step
        return clock.Now();
    }

    static bool Listed(const std::vector<Ref<GameObject>>& list, const GameObject& object) {
        for (const Ref<GameObject>& entry : list) {
            // Compares identity, not contents. An entry whose object has been destroyed gives null
            // and so matches nothing.
            if (entry.Get() == &object) {
                return true;
            }
        }
        return false;
    }

    // Initialised before the constructor body, which hands both clips to GameSound; PlayedWith
    // later tells the sounds apart by clip.
    std::shared_ptr<AudioClip> coinClip = Clip("coin");
    std::shared_ptr<AudioClip> heartClip = Clip("heart");
    std::vector<int> totals;
};

TEST_F(PickupsTest, ACollectedCoinCountsOnceFliesIntoTheCollectorChimesAndGoesHalfASecondLater) {
    GameObject& body = AddBody();
    GameObject& coin = Drop(EnemyTemplates::Coin());
    EXPECT_TRUE(Listed(roster.activeCoins, coin));
    clock.Seconds(1.0);

    // The collector's position at the touch, kept because the body is moved away below while the
    // coin must still head here.
    const Vector3 collectedAt = kDrop + Vector3(1.5f, 0.f, 0.f);
    const double entered = Enter(body);
    EXPECT_EQ(run.coinCollected, 1);
    EXPECT_EQ(totals, std::vector<int>{1}) << "the run record announces the new total";
    EXPECT_FALSE(Listed(roster.activeCoins, coin));
    const auto chimes = PlayedWith(coinClip);
    ASSERT_EQ(chimes.size(), 1u);
    EXPECT_EQ(chimes[0].settings.position, kDrop) << "heard where the coin was";

    // It flies to where the collector was when it touched, wherever that goes next.
    body.transform().SetPosition(kAway);
    // Since entered may lag the touch by two frames, this is the latest time at which the coin is
    // sure to be still out.
    clock.Until(entered + 0.5 - 2 * kFrame);
    ASSERT_TRUE(pool.IsSpawned(coin));
    EXPECT_LT(Vector3::Distance(coin.transform().Position(), collectedAt), 0.05f);
    EXPECT_LT(coin.transform().LocalScale().x, 0.05f);
    clock.Until(entered + 0.5 + kFrame);
    EXPECT_FALSE(pool.IsSpawned(coin));
    EXPECT_EQ(run.coinCollected, 1);
}

TEST_F(PickupsTest, UncollectedPickupsGoBackOnTheirOwnButStayListedUntilTheCleanUp) {
    struct Case {
        const char* what;
        const ObjectTemplate* source;
        double lifetime;
        const std::vector<Ref<GameObject>>* list;
    };
    const std::vector<Case> cases = {
        {"coin", &EnemyTemplates::Coin(), 5.0, &roster.activeCoins},
        {"heart", &EnemyTemplates::Heart(), 30.0, &roster.activeHearts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double dropped = clock.Now();
        GameObject& pickup = Drop(*c.source);
        // One frame before the lifetime ends and again at its end, so the return is pinned to a
        // single frame.
        clock.Until(dropped + c.lifetime - kFrame);
        EXPECT_TRUE(pool.IsSpawned(pickup));
        clock.Until(dropped + c.lifetime);
        EXPECT_FALSE(pool.IsSpawned(pickup));
        EXPECT_TRUE(Listed(*c.list, pickup));
    }
}

TEST_F(PickupsTest, AHeartHealsOnlyBelowFullHealthButIsUsedUpEitherWay) {
    struct Case {
        int health;
        int expected;
        int heals;
    };
    // A heart gives 10 but stops at full health: 60 becomes 70, and 95 becomes 100, not 105. At
    // 100 no heal is reported at all.
    for (const Case c : {Case{95, 100, 1}, Case{60, 70, 1}, Case{100, 100, 0}}) {
        SCOPED_TRACE("collector at " + std::to_string(c.health));
        GameObject& body = AddBody(true, c.health);
        GameObject& heart = Drop(EnemyTemplates::Heart());
        // Sounds of earlier cases are still on record, so only the increase is compared. It is one
        // even for a collector at full health.
        const std::size_t sounds = PlayedWith(heartClip).size();
        const double entered = Enter(body);

        const auto& collector = *body.GetComponent<Collector>();
        EXPECT_EQ(collector.currentHealth, c.expected);
        EXPECT_EQ(collector.heals, c.heals);
        EXPECT_EQ(PlayedWith(heartClip).size(), sounds + 1);
        EXPECT_FALSE(Listed(roster.activeHearts, heart));
        clock.Until(entered + 0.5 + kFrame);
        EXPECT_FALSE(pool.IsSpawned(heart));
        // The body still stands on the drop point, so it must go before the next heart appears
        // there.
        engine.Destroy(&body);
        clock.Frames(1);
    }
    EXPECT_EQ(run.coinCollected, 0);
}

TEST_F(PickupsTest, ABodyWithoutHealthLeavesThePickupWhereItIs) {
    GameObject& rock = AddBody(false);
    for (const ObjectTemplate* source : {&EnemyTemplates::Coin(), &EnemyTemplates::Heart()}) {
        SCOPED_TRACE(source->Name());
        GameObject& pickup = Drop(*source);
        Enter(rock);
        // Longer than the half second a collected pickup takes to vanish, so a fly-in started by
        // mistake would have finished by now.
        clock.Seconds(0.6);
        EXPECT_TRUE(pool.IsSpawned(pickup));
        EXPECT_EQ(pickup.transform().Position(), kDrop);
        EXPECT_EQ(pickup.transform().LocalScale(), Vector3::One());
        // Moved off and given a physics step, so that the next pickup sees a fresh entry and not a
        // body already inside it.
        rock.transform().SetPosition(kAway);
        clock.Frames(2);
    }
    EXPECT_EQ(run.coinCollected, 0);
    EXPECT_EQ(roster.activeCoins.size(), 1u);
    EXPECT_EQ(roster.activeHearts.size(), 1u);
}

TEST_F(PickupsTest, EveryEntryOfABodyWithHealthCountsEvenDuringTheFlyIn) {
    GameObject& first = AddBody();
    GameObject& second = AddBody();
    GameObject& coin = Drop(EnemyTemplates::Coin());
    Enter(first);
    clock.Seconds(0.1);
    // The coin is 0.1 s into its flight towards the first body and still close to the drop point,
    // so this offset puts the second body in its path.
    Enter(second, {0.5f, 0.5f, 0.f});
    EXPECT_EQ(run.coinCollected, 2);
    EXPECT_EQ(PlayedWith(coinClip).size(), 2u);
    clock.Seconds(0.6);
    EXPECT_FALSE(pool.IsSpawned(coin));
}

TEST_F(PickupsTest, APickupHandedOutAgainIsFullSizeListedAndGetsAFreshLifetime) {
    GameObject& body = AddBody();
    GameObject& coin = Drop(EnemyTemplates::Coin());
    Enter(body);
    body.transform().SetPosition(kAway);
    clock.Seconds(0.6);
    ASSERT_FALSE(pool.IsSpawned(coin));
    ASSERT_LT(coin.transform().LocalScale().x, 0.01f) << "it went back shrunk";

    clock.Seconds(3.0);  // past where the first life's 5 s would have ended it
    const double dropped = clock.Now();
    ASSERT_EQ(&Drop(EnemyTemplates::Coin()), &coin) << "the idle instance";
    EXPECT_EQ(coin.transform().LocalScale(), Vector3::One());
    EXPECT_TRUE(Listed(roster.activeCoins, coin));
    // Only about 3.6 s have passed since the first drop, so the first life's 5 s would run out
    // about 1.4 s into this one. A timer left over from it would take the coin back early and fail
    // the next check.
    clock.Until(dropped + 5.0 - kFrame);
    EXPECT_TRUE(pool.IsSpawned(coin));
    EXPECT_EQ(coin.transform().Position(), kDrop) << "no fly-in of the last life is left";
    clock.Until(dropped + 5.0);
    EXPECT_FALSE(pool.IsSpawned(coin));
}

TEST_F(PickupsTest, EffectsPlayAndGoBackToThePoolByThemselves) {
    struct Case {
        const ObjectTemplate* source;
        bool outlivesItsParticles;  // the fire is cut short by the explosion
    };
    for (const Case c :
         {Case{&EnemyTemplates::HitEffect(), false}, Case{&EnemyTemplates::HealEffect(), false},
          Case{&EnemyTemplates::ExplosionEffect(), false},
          Case{&EnemyTemplates::FireEffect(), true}}) {
        SCOPED_TRACE(c.source->Name());
        const double spawned = clock.Now();
        GameObject& effect = *pool.Spawn(*c.source, kDrop, Quaternion::Identity());
        auto* lifetime = effect.GetComponent<DespawnParticle>();
        ASSERT_NE(lifetime, nullptr);
        ParticleSystem* system = lifetime->system.Get();
        ASSERT_NE(system, nullptr);
        EXPECT_TRUE(system->IsPlaying()) << "played at the spawn";
        if (c.outlivesItsParticles) {
            // The fire must be back in the pool while the dying plane is still active, so its own
            // time has to be shorter than the explosion delay.
            EXPECT_LT(lifetime->despawnTime, Alive::kExplosionDelay)
                << "off the dying plane before the plane goes back to the pool";
        }

        // One and a half frames early, which leaves room for the clock to land on a whole frame
        // and still be before the return.
        clock.Until(spawned + lifetime->despawnTime - 1.5 * kFrame);
        EXPECT_TRUE(pool.IsSpawned(effect));
        if (!c.outlivesItsParticles) {
            EXPECT_EQ(system->ParticleCount(), 0) << "no particle is cut off";
        }
        clock.Until(spawned + lifetime->despawnTime);
        EXPECT_FALSE(pool.IsSpawned(effect));
        EXPECT_FALSE(system->IsPlaying());
    }
}

TEST_F(PickupsTest, SelfDespawnReturnsAfterSevenSecondsAndSelfDestroyDestroysOnItsTime) {
    ObjectTemplate timed{"Timed", [](GameObject& root) { root.AddComponent<SelfDespawn>(); }};
    // The second life uses the same template after a return, so it shows that the seven seconds
    // start anew with each spawn.
    for (int life = 0; life < 2; ++life) {
        SCOPED_TRACE("life " + std::to_string(life));
        const double spawned = clock.Now();
        GameObject& object = *pool.Spawn(timed, kDrop, Quaternion::Identity());
        clock.Until(spawned + 7.0 - kFrame);
        EXPECT_TRUE(pool.IsSpawned(object));
        clock.Until(spawned + 7.0);
        EXPECT_FALSE(pool.IsSpawned(object));
        clock.Seconds(2.0);
    }

    GameObject* doomed = GameObject::Create("Doomed");
    doomed->AddComponent<SelfDestroy>()->timeToDestroy = 2.f;
    // After the destruction the raw pointer must not be followed; the handle turns false instead,
    // and that is what the last checks read.
    const Ref<GameObject> handle(doomed);
    clock.Frames(1);  // starts here
    const double started = clock.Now();
    doomed->SetActive(false);
    clock.Until(started + 2.0 - kFrame);
    EXPECT_TRUE(handle) << "deactivating does not cancel it";
    clock.Until(started + 2.0);
    EXPECT_FALSE(handle);
}

}  // namespace
}  // namespace aero::test
