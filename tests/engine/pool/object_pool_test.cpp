/*
 * Exercises a pool that hands out instances built from a template, takes them back and hands the
 * same ones out again. Each test makes its own Engine and uses the current pool, and instances are
 * watched through small behaviours that count or log callbacks. Time passes through
 * engine.Step(kFrame), which carries delayed despawns, destruction and scene loads to completion.
 * The cases cover callback order, what survives re-use, requests left over from an earlier life,
 * and instances or templates that vanish while the pool still knows them.
 */
#include "engine/pool/object_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <new>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/recording_behaviour.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

// Neither field is ever reset here, so spawns tells a re-used instance (2 or more) from one built
// anew (1), and hits shows whether a value written from outside survives.
class Bullet : public Behaviour {
  public:
    int hits = 0;
    int spawns = 0;

  protected:
    void OnSpawned() override { ++spawns; }
};

TEST(ObjectPool, NotificationsFollowEnableAndPrecedeDisable) {
    std::vector<std::string> journal;  // outlives the engine, which logs as it tears down
    Engine engine;
    ObjectTemplate recipe("Shot", [&](GameObject& root) { AddRecorder(root, journal, "shot"); });
    auto& pool = ObjectPool::Current();
    GameObject* shot = pool.Spawn(recipe, {1, 0, 0}, Quaternion::Identity());
    // ElementsAre compares the whole journal in order, so an extra or missing callback fails too.
    EXPECT_THAT(journal, ElementsAre("shot.Awake", "shot.OnEnable", "shot.OnSpawned"));
    journal.clear();
    pool.Despawn(*shot);
    EXPECT_THAT(journal, ElementsAre("shot.OnDespawned", "shot.OnDisable"));
    EXPECT_FALSE(shot->ActiveSelf());
    journal.clear();
    EXPECT_EQ(pool.Spawn(recipe, {2, 0, 0}, Quaternion::Identity()), shot) << "re-used";
    // Awake is absent because it ran when the instance was built; re-use only enables the object
    // again.
    EXPECT_THAT(journal, ElementsAre("shot.OnEnable", "shot.OnSpawned"));
    EXPECT_EQ(shot->transform().Position(), Vector3(2, 0, 0));
}

// A pooled instance is not rebuilt, so its fields carry over: hits is still 3 in the second life,
// while OnSpawned has run twice. A behaviour that needs a fresh start has to reset itself, for
// instance in OnSpawned.
TEST(ObjectPool, InstancesKeepTheirFieldsBetweenUses) {
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    auto& pool = ObjectPool::Current();
    GameObject* shot = pool.Spawn(recipe, {}, Quaternion::Identity());
    shot->GetComponent<Bullet>()->hits = 3;
    pool.Despawn(*shot);
    GameObject* again = pool.Spawn(recipe, {}, Quaternion::Identity());
    ASSERT_EQ(again, shot);
    EXPECT_EQ(again->GetComponent<Bullet>()->hits, 3);
    EXPECT_EQ(again->GetComponent<Bullet>()->spawns, 2);
}

TEST(ObjectPool, DelayedDespawnBelongsToTheSpawnItWasAskedFor) {
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    auto& pool = ObjectPool::Current();
    GameObject* shot = pool.Spawn(recipe, {}, Quaternion::Identity());
    pool.Despawn(*shot, 1.0f);
    pool.Despawn(*shot);  // hit something early
    GameObject* reused = pool.Spawn(recipe, {}, Quaternion::Identity());
    ASSERT_EQ(reused, shot);
    // The steps must run past the 1 s of the first request, or its wrongful arrival would go
    // unseen; at 1/60 s a step, 90 of them make 1.5 s.
    for (int i = 0; i < 90; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_TRUE(pool.IsSpawned(*reused)) << "the old request must not end the new life";
    pool.Despawn(*reused, 0.5f);
    // At 1/60 s a step, 0.5 s is 30 steps; the 31st leaves room for rounding in the summed time.
    for (int i = 0; i < 31; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_FALSE(pool.IsSpawned(*reused));
}

// OnDespawned writes through returned without a null check, so the pointer must be set before the
// instance goes back.
class Tagged : public Behaviour {
  public:
    int tag = 0;
    std::vector<int>* returned = nullptr;

  protected:
    void OnDespawned() override { returned->push_back(tag); }
};

// Delayed despawns go back in the frame they fall due and, within a frame, in the order asked,
// whatever order their delays came in.
TEST(ObjectPool, DelayedDespawnsGoBackWhenDueInTheOrderAsked) {
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Tagged>(); });
    auto& pool = ObjectPool::Current();
    std::vector<int> returned;
    // The last two fall due in the same frame as the 0.1 s ones, the last before the others.
    const float delays[] = {0.5f, 0.1f, 0.3f, 0.1f, 0.5f, 0.2f, 0.095f, 0.09f};
    // The tag is the position in the order of asking, so the expected lists read as indices into
    // delays.
    for (int i = 0; i < 8; ++i) {
        auto* tagged = pool.Spawn(recipe, {}, Quaternion::Identity())->GetComponent<Tagged>();
        tagged->tag = i;
        tagged->returned = &returned;
        pool.Despawn(tagged->gameObject(), delays[i]);
    }
    std::vector<std::vector<int>> byFrame;
    for (int frame = 0; frame < 40; ++frame) {
        engine.Step(kFrame);
        if (!returned.empty()) {
            // The exchange empties the vector in place: the pointers held by the Tagged instances
            // stay valid and the next frame starts a new group. Frames in which nothing came back
            // add no entry.
            byFrame.push_back(std::exchange(returned, {}));
        }
    }
    // With 1/60 s frames, 0.09 s is 5.4 frames and 0.095 s is 5.7, so tags 7 and 6 wait for the
    // sixth frame, as do tags 1 and 3 at 0.1 s. Tag 7 comes last in that group although its delay
    // was the shortest.
    EXPECT_THAT(byFrame, ElementsAre(ElementsAre(1, 3, 6, 7), ElementsAre(5), ElementsAre(2),
                                     ElementsAre(0, 4)));
}

TEST(ObjectPool, DelayedCallsAndRoutinesDoNotOutliveThePooledLife) {
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    auto& pool = ObjectPool::Current();
    GameObject* shot = pool.Spawn(recipe, {}, Quaternion::Identity());
    bool ran = false;
    shot->GetComponent<Bullet>()->Invoke("Boom", 0.1f, [&] { ran = true; });
    pool.Despawn(*shot);
    // The second spawn makes the object active again; without it, a call merely held back while
    // the object is disabled would pass unnoticed.
    pool.Spawn(recipe, {}, Quaternion::Identity());
    for (int i = 0; i < 20; ++i) {
        engine.Step(kFrame);
    }
    EXPECT_FALSE(ran);
}

TEST(ObjectPool, DespawningAForeignObjectDestroysIt) {
    Engine engine;
    Ref<GameObject> loose = GameObject::Create("loose");
    ObjectPool::Current().Despawn(*loose);
    engine.Step(kFrame);
    EXPECT_FALSE(loose);
}

TEST(ObjectPool, IdleInstancesLostWithTheirSceneAreReplaced) {
    Engine engine;
    engine.Scenes().Register({"Game", 1, {}, nullptr});
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    auto& pool = ObjectPool::Current();
    pool.Despawn(*pool.Spawn(recipe, {}, Quaternion::Identity()));
    EXPECT_EQ(pool.IdleCount(recipe), 1u);
    engine.Scenes().LoadScene("Game");
    engine.Step(kFrame);
    EXPECT_EQ(pool.IdleCount(recipe), 0u);
    GameObject* fresh = pool.Spawn(recipe, {}, Quaternion::Identity());
    EXPECT_TRUE(fresh->ActiveInHierarchy());
    // A count of 1 proves a new instance; one revived from the lost scene would show 2.
    EXPECT_EQ(fresh->GetComponent<Bullet>()->spawns, 1);
}

}  // namespace
}  // namespace aero::test

namespace aero::test {
namespace {

TEST(ObjectPool, ACallOfAnEarlierLifeIsNoLongerPending) {
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    auto& pool = ObjectPool::Current();
    GameObject* shot = pool.Spawn(recipe, {}, Quaternion::Identity());
    auto* bullet = shot->GetComponent<Bullet>();
    bullet->Invoke("Explosion", 2.f, [] {});
    EXPECT_TRUE(bullet->IsInvoking("Explosion"));
    pool.Despawn(*shot);
    ASSERT_EQ(pool.Spawn(recipe, {}, Quaternion::Identity()), shot);
    // The bullet pointer is still good because the same object came back. No step has run, so the
    // call cannot have left the list by falling due.
    EXPECT_FALSE(bullet->IsInvoking("Explosion")) << "it belongs to the previous life";
}

TEST(ObjectPool, InstancesDestroyedSpawnedOrIdleAreForgotten) {
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    auto& pool = ObjectPool::Current();
    GameObject* spawned = pool.Spawn(recipe, {}, Quaternion::Identity());
    GameObject* idle = pool.Spawn(recipe, {}, Quaternion::Identity());
    pool.Spawn(recipe, {}, Quaternion::Identity());
    pool.Despawn(*idle);
    // MemberCount includes idle instances as well as spawned ones: two out, one idle.
    EXPECT_EQ(pool.MemberCount(), 3u);

    Destroy(spawned);
    Destroy(idle);
    engine.Step(kFrame);
    EXPECT_EQ(pool.MemberCount(), 1u);
    EXPECT_EQ(pool.IdleCount(recipe), 0u);
    GameObject* fresh = pool.Spawn(recipe, {}, Quaternion::Identity());
    EXPECT_EQ(fresh->GetComponent<Bullet>()->spawns, 1) << "built anew";
    EXPECT_EQ(pool.MemberCount(), 2u);
}

// Placement new puts two templates at one address in turn. A pool that told templates apart by
// address alone would hand the idle Shot, with its Bullet, to whoever asks for a Spark.
TEST(ObjectPool, IdleInstancesBelongToTheirTemplateNotToItsAddress) {
    Engine engine;
    auto& pool = ObjectPool::Current();
    alignas(ObjectTemplate) unsigned char storage[sizeof(ObjectTemplate)];
    auto* first =
        new (storage) ObjectTemplate("Shot", [](GameObject& root) { root.AddComponent<Bullet>(); });
    pool.Despawn(*pool.Spawn(*first, {}, Quaternion::Identity()));
    EXPECT_EQ(pool.IdleCount(*first), 1u);
    // Objects made by placement new are not destroyed automatically, hence the explicit destructor
    // calls.
    first->~ObjectTemplate();

    auto* second = new (storage) ObjectTemplate("Spark", [](GameObject&) {});
    EXPECT_EQ(pool.IdleCount(*second), 0u) << "a new template at the same address";
    GameObject* spark = pool.Spawn(*second, {}, Quaternion::Identity());
    EXPECT_EQ(spark->Name(), "Spark");
    EXPECT_EQ(spark->GetComponent<Bullet>(), nullptr);
    second->~ObjectTemplate();
}

TEST(ObjectPool, IdleInstancesLeaveTheFrameWalks) {
    class Mover : public Behaviour {
      protected:
        void Update() override {}
    };
    Engine engine;
    ObjectTemplate recipe("Shot", [](GameObject& root) { root.AddComponent<Mover>(); });
    auto& pool = ObjectPool::Current();
    std::vector<GameObject*> shots;
    for (int i = 0; i < 50; ++i) {
        shots.push_back(pool.Spawn(recipe, {}, Quaternion::Identity()));
    }
    engine.Step(kFrame);
    EXPECT_EQ(engine.UpdatingBehaviourCount(), 50u);
    for (int i = 0; i < 40; ++i) {
        pool.Despawn(*shots[i]);
    }
    engine.Step(kFrame);
    EXPECT_EQ(engine.UpdatingBehaviourCount(), 10u);
    // One of the 40 idle instances is taken, and the count is read without a step in between.
    pool.Spawn(recipe, {}, Quaternion::Identity());
    EXPECT_EQ(engine.UpdatingBehaviourCount(), 11u) << "a started instance rejoins at once";
}

}  // namespace
}  // namespace aero::test
