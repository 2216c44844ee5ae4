/*
 * Checks which overlaps raise OnTriggerEnter, how often, and on which side. TriggerRecorder
 * components write each call into a journal of strings, the tests advance the engine by single
 * fixed steps, and the journal is then compared with the expected lines, often next to
 * PhysicsWorld's own counts. Entries are tied to pairs of colliders: a pair reports when it starts
 * to overlap, stays silent while it lasts, and can report again after it has ended. Journals are
 * declared before the engine, so they outlive the recorders that point to them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "engine/pool/object_pool.h"
#include "trigger_recorder.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

TEST(Triggers, EnterFiresOncePerNewOverlapOnBothSidesAndAgainAfterSeparation) {
    std::vector<std::string> journal;
    Engine engine;
    auto* zone = AddBody<SphereCollider>("zone", {0, 0, 0}, 1.0f);
    zone->SetIsTrigger(true);
    zone->gameObject().AddComponent<TriggerRecorder>(journal);
    auto* plane = AddBody<SphereCollider>("plane", {-5, 0, 0}, 0.5f);
    plane->gameObject().AddComponent<TriggerRecorder>(journal);

    // Radii sum to 1.5: inside from |x| < 1.5.
    struct Step {
        // Position of the plane on the x axis, set before the step; `entry` tells whether that
        // step must report a new overlap.
        float x;
        bool entry;
    };
    // Covers an entry, two steps inside, a silent exit at 1.6, a second entry, and last a jump
    // from far outside straight to the centre.
    const Step path[] = {{-5, false},   {-1.4f, true}, {0, false},  {1.4f, false},
                         {1.6f, false}, {1.0f, true},  {-5, false}, {0, true}};
    for (std::size_t i = 0; i < std::size(path); ++i) {
        SCOPED_TRACE(::testing::Message() << "step " << i << " at x = " << path[i].x);
        // Cleared before each step, so the journal holds just what this step reported.
        journal.clear();
        plane->transform().SetPosition({path[i].x, 0, 0});
        FixedStep(engine);
        if (path[i].entry) {
            // Both objects carry a recorder and must each hear the other once. Which side is told
            // first is left open.
            EXPECT_THAT(journal, UnorderedElementsAre("zone <- plane", "plane <- zone"));
        } else {
            EXPECT_THAT(journal, IsEmpty());
        }
    }
}

TEST(Triggers, ConcurrentOverlapsAreTrackedPairByPair) {
    std::vector<std::string> journal;
    Engine engine;
    // Radius 3 against planes at x = -2 to 2 with radius 0.5: all five lie within the contact
    // distance of 3.5 from the start.
    auto* zone = AddBody<SphereCollider>("zone", {0, 0, 0}, 3.0f);
    zone->SetIsTrigger(true);
    std::vector<Collider*> planes;
    for (int i = 0; i < 5; ++i) {
        planes.push_back(
            AddBody<SphereCollider>(Numbered("p", i), {static_cast<float>(i) - 2, 0, 0}, 0.5f));
        planes.back()->gameObject().AddComponent<TriggerRecorder>(journal);
    }
    FixedStep(engine);
    // One line per plane, since the zone itself has no recorder. The planes are solid, so
    // neighbours among them add neither lines nor overlaps.
    EXPECT_EQ(journal.size(), 5u);
    EXPECT_EQ(PhysicsWorld::Current().OverlapCount(), 5u);
    // One at a time leaves and comes back; the others stay inside and stay quiet.
    for (int i : {1, 3, 0, 4, 2}) {
        SCOPED_TRACE(Numbered("p", i));
        journal.clear();
        const Vector3 inside = planes[i]->transform().Position();
        // Ten units up is well beyond the contact distance of 3.5, so the pair ends. No event is
        // expected for leaving.
        planes[i]->transform().SetPosition({0, 10, 0});
        FixedStep(engine);
        EXPECT_THAT(journal, IsEmpty());
        planes[i]->transform().SetPosition(inside);
        FixedStep(engine);
        // Exactly one line: a repeated entry from any of the four planes that stayed inside would
        // show up here.
        EXPECT_THAT(journal, ElementsAre(Numbered("p", i) + " <- zone"));
    }
}

// The two spheres have radius 1 and centres at most 0.5 apart, so they overlap in every row, and
// the flags alone decide whether the pair reports.
TEST(Triggers, PairRulesDecideWhichOverlapsReport) {
    struct Case {
        const char* name;
        bool triggerA;
        bool triggerB;
        bool staticA;
        bool staticB;
        bool blockLayers;
        bool sameObject;
        bool reports;
    };
    const Case cases[] = {
        {"two solids", false, false, false, false, false, false, false},
        {"trigger and solid", true, false, false, false, false, false, true},
        {"two triggers", true, true, false, false, false, false, true},
        {"static trigger and moving solid", true, false, true, false, false, false, true},
        {"two static triggers", true, true, true, true, false, false, false},
        {"layers kept apart by the matrix", true, false, false, false, true, false, false},
        {"two colliders of one object", true, false, false, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        Engine engine;
        auto* a = AddBody<SphereCollider>("a", {0, 0, 0}, 1.0f);
        a->gameObject().AddComponent<TriggerRecorder>(journal);
        Collider* b = nullptr;
        if (c.sameObject) {
            // A second collider on the same object shares its place entirely and must still not
            // pair with the first.
            b = a->gameObject().AddComponent<SphereCollider>(1.0f);
        } else {
            b = AddBody<SphereCollider>("b", {0.5f, 0, 0}, 1.0f);
            b->gameObject().AddComponent<TriggerRecorder>(journal);
        }
        a->SetIsTrigger(c.triggerA);
        b->SetIsTrigger(c.triggerB);
        a->SetStatic(c.staticA);
        b->SetStatic(c.staticB);
        a->gameObject().SetLayer(8);
        // With one shared object this call would overwrite the layer set on the line above, so it
        // repeats 8 there.
        b->gameObject().SetLayer(c.sameObject ? 8 : 9);
        if (c.blockLayers) {
            // Set as (9, 8) and read back as (8, 9): the matrix has one entry for both orders.
            PhysicsWorld::Current().SetLayerCollision(9, 8, false);
            EXPECT_FALSE(PhysicsWorld::Current().GetLayerCollision(8, 9)) << "symmetric";
        }
        FixedStep(engine);
        // A reporting pair writes two lines, one from each object's recorder, yet counts as a
        // single overlap.
        EXPECT_EQ(journal.size(), c.reports ? 2u : 0u);
        EXPECT_EQ(PhysicsWorld::Current().OverlapCount(), c.reports ? 1u : 0u);
    }
}

TEST(Triggers, MatrixAndLayerChangesReachPairsThatAlreadyOverlap) {
    std::vector<std::string> journal;
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Current();
    // Blocked before either collider exists, so the first step meets the pair as already
    // forbidden.
    world.SetLayerCollision(3, 4, false);
    auto* zone = AddBody<SphereCollider>("zone", {0, 0, 0}, 1.0f);
    zone->SetIsTrigger(true);
    zone->gameObject().SetLayer(3);
    auto* plane = AddBody<SphereCollider>("plane", {0.5f, 0, 0}, 1.0f);
    plane->gameObject().SetLayer(4);
    plane->gameObject().AddComponent<TriggerRecorder>(journal);
    FixedStep(engine);
    EXPECT_THAT(journal, IsEmpty());

    // Nothing moves from here on. The entry has to come from the matrix change alone, though the
    // shapes have overlapped since the start.
    world.SetLayerCollision(3, 4, true);
    FixedStep(engine);
    EXPECT_THAT(journal, ElementsAre("plane <- zone")) << "unblocked while overlapping";

    journal.clear();
    // Layers 3 and 5 have not been blocked, so the pair remains allowed and its overlap carries
    // on.
    plane->gameObject().SetLayer(5);
    FixedStep(engine);
    EXPECT_THAT(journal, IsEmpty()) << "a layer change that still collides is no new entry";

    world.SetLayerCollision(3, 5, false);
    // This step, taken while the layers are blocked, ends the overlap. Allowing them again then
    // counts as a new entry.
    FixedStep(engine);
    world.SetLayerCollision(3, 5, true);
    FixedStep(engine);
    EXPECT_THAT(journal, ElementsAre("plane <- zone")) << "blocked, then allowed again";

    // Layer numbers run from 0 to 31, so 32 is the first one out of range.
    EXPECT_THROW(world.SetLayerCollision(0, 32, false), std::out_of_range);
}

// Each row takes the shot out of the world and brings it back to the same place. The return must
// count as a new entry even when no step ran in between and detection never saw the shot missing.
TEST(Triggers, LeavingTheWorldEndsTheOverlapAndComingBackEntersAgain) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> leave;
        std::function<void(GameObject&)> comeBack;
        bool withStepBetween;
    };
    // Asks for the base class, which finds the SphereCollider that the template adds.
    auto collider = [](GameObject& o) { return o.GetComponent<Collider>(); };
    const ObjectTemplate shot("Shot",
                              [](GameObject& root) { root.AddComponent<SphereCollider>(); });
    auto despawn = [](GameObject& o) { ObjectPool::Current().Despawn(o); };
    // Also checks that the pool hands back the very object that was despawned. The test relies on
    // this, since it goes on working with the same reference.
    auto respawn = [&shot](GameObject& o) {
        EXPECT_EQ(ObjectPool::Current().Spawn(shot, {0.5f, 0, 0}, Quaternion::Identity()), &o);
    };
    const Case cases[] = {
        {"collider disabled", [&](GameObject& o) { collider(o)->SetEnabled(false); },
         [&](GameObject& o) { collider(o)->SetEnabled(true); }, true},
        {"object deactivated", [](GameObject& o) { o.SetActive(false); },
         [](GameObject& o) { o.SetActive(true); }, true},
        {"despawned to the pool", despawn, respawn, true},
        {"collider disabled and enabled between steps",
         [&](GameObject& o) { collider(o)->SetEnabled(false); },
         [&](GameObject& o) { collider(o)->SetEnabled(true); }, false},
        {"despawned and spawned between steps", despawn, respawn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        Engine engine;
        PhysicsWorld& world = PhysicsWorld::Current();
        auto* zone = AddBody<SphereCollider>("zone", {0, 0, 0}, 1.0f);
        zone->SetIsTrigger(true);
        zone->gameObject().AddComponent<TriggerRecorder>(journal);
        // Placed 0.5 from the centre of a zone with radius 1, so the first step reports it.
        GameObject& shotObject = *ObjectPool::Current().Spawn(shot, {0.5f, 0, 0}, {});
        FixedStep(engine);
        ASSERT_THAT(journal, ElementsAre("zone <- Shot"));
        journal.clear();

        c.leave(shotObject);
        if (c.withStepBetween) {
            // After a step without the shot, the collider count, the overlap count and a direct
            // query must agree that it is gone.
            FixedStep(engine);
            EXPECT_EQ(world.ColliderCount(), 1u) << "only the zone is left";
            EXPECT_EQ(world.OverlapCount(), 0u);
            Collider* found[4];
            // Centred on the spot the shot has just left, so a stale collider would raise the
            // count to 2.
            EXPECT_EQ(world.OverlapSphereNonAlloc({0.5f, 0, 0}, 0.1f, found), 1);
            EXPECT_EQ(found[0], zone);
        }
        c.comeBack(shotObject);
        // The return is reported once, and the further step below, with nothing changed, must stay
        // silent.
        FixedStep(engine);
        EXPECT_THAT(journal, ElementsAre("zone <- Shot"));
        journal.clear();
        FixedStep(engine);
        EXPECT_THAT(journal, IsEmpty());
    }
}

TEST(Triggers, PooledAwayCollidersLeaveTheBroadphase) {
    Engine engine;
    const ObjectTemplate pickup("Coin", [](GameObject& root) {
        auto* collider = root.AddComponent<SphereCollider>(0.5f);
        collider->SetIsTrigger(true);
        // Static triggers do not pair with one another, although these do overlap in space: with
        // radius 0.5 and a spacing of 0.2, a coin in the middle of the row overlaps four
        // neighbours on either side.
        collider->SetStatic(true);
    });
    auto& pool = ObjectPool::Current();
    std::vector<GameObject*> coins;
    for (int i = 0; i < 100; ++i) {
        coins.push_back(pool.Spawn(pickup, {static_cast<float>(i) * 0.2f, 0, 0}, {}));
    }
    FixedStep(engine);
    EXPECT_EQ(PhysicsWorld::Current().ColliderCount(), 100u);
    EXPECT_EQ(PhysicsWorld::Current().OverlapCount(), 0u) << "static triggers never pair";
    for (GameObject* coin : coins) {
        pool.Despawn(*coin);
    }
    // Despawned objects still exist in the pool, but their colliders must no longer be counted in
    // the world.
    FixedStep(engine);
    EXPECT_EQ(PhysicsWorld::Current().ColliderCount(), 0u);
}

TEST(Triggers, ShapesOverlapExactlyWhereTheirGeometryIs) {
    // A small trigger ball is put next to each shape, just inside and just outside its surface;
    // the trigger and an overlap query must agree.
    struct Case {
        const char* name;
        // A function and not a ready collider, because the shape has to be created inside the
        // engine that each row sets up for itself.
        std::function<Collider*()> make;
        Vector3 probe;
        bool overlaps;
    };
    // Radius of the probe ball. Placed kIn = 0.248 from a surface it reaches 0.002 into the shape;
    // at kOut = 0.252 it stays 0.002 short.
    constexpr float kProbe = 0.25f;
    // Well within Bullet's contact margins: a near miss must not count as contact.
    constexpr float kIn = kProbe - 0.002f;
    constexpr float kOut = kProbe + 0.002f;
    auto box = [] {
        // Turned a quarter about up: its 6-unit depth now lies along x.
        auto* c = AddBody<BoxCollider>("box", {10, 0, 0}, Vector3(2, 4, 6));
        // The half depth of 3 now points along x, which puts that face at x = 13, and the half
        // width of 1 puts the other at z = 1.
        c->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        return c;
    };
    auto offsetBox = [] {
        auto* c = AddBody<BoxCollider>("box", {10, 0, 0}, Vector3(2, 2, 2));
        // Moves the shape but not its object: the box now spans z = 4 to 6, so a probe at the
        // object's own position finds nothing.
        c->SetCenter({0, 0, 5});
        return c;
    };
    auto capsule = [] {
        // The length of 4 includes the caps: they end at x = 2, and the side lies 0.5 from the
        // axis, at y = 10.5. The side is probed at x = 1, where the capsule is still straight.
        return AddBody<CapsuleCollider>("capsule", {0, 10, 0}, 0.5f, 4.0f,
                                        CapsuleCollider::Axis::X);
    };
    auto scaledBall = [] {
        GameObject* parent = GameObject::Create("parent");
        // The scale of 2 along x comes from the parent alone and takes the ball's surface from x =
        // 1 to x = 2.
        parent->transform().SetLocalScale({2, 1, 1});
        GameObject* child = GameObject::Create("ball", &parent->transform());
        child->transform().SetLocalPosition({0, 0, -10});
        return child->AddComponent<SphereCollider>(1.0f);
    };
    const Case cases[] = {
        {"turned box, along x inside", box, {13 + kIn, 0, 0}, true},
        {"turned box, along x outside", box, {13 + kOut, 0, 0}, false},
        {"turned box, along z inside", box, {10, 0, 1 + kIn}, true},
        {"turned box, along z outside", box, {10, 0, 1 + kOut}, false},
        {"box with a centre, inside", offsetBox, {10, 0, 6 + kIn}, true},
        {"box with a centre, at its origin", offsetBox, {10, 0, 0}, false},
        {"capsule cap inside", capsule, {2 + kIn, 10, 0}, true},
        {"capsule cap outside", capsule, {2 + kOut, 10, 0}, false},
        {"capsule side inside", capsule, {1, 10.5f + kIn, 0}, true},
        {"capsule side outside", capsule, {1, 10.5f + kOut, 0}, false},
        {"ball scaled by its parent, inside", scaledBall, {2 + kIn, 0, -10}, true},
        {"ball scaled by its parent, outside", scaledBall, {2 + kOut, 0, -10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> journal;
        Engine engine;
        Collider* shape = c.make();
        auto* probe = AddBody<SphereCollider>("probe", c.probe, kProbe);
        probe->SetIsTrigger(true);
        probe->gameObject().AddComponent<TriggerRecorder>(journal);
        FixedStep(engine);
        // Only the probe has a recorder, so a contact writes one line and not two.
        EXPECT_EQ(journal.size(), c.overlaps ? 1u : 0u);
        Collider* found[2];
        // The same ball asked as a query. Triggers are ignored, because the probe is one itself
        // and would otherwise be found at its own position.
        const int count = PhysicsWorld::Current().OverlapSphereNonAlloc(
            c.probe, kProbe, found, LayerMask::Everything(), QueryTriggers::Ignore);
        EXPECT_EQ(count, c.overlaps ? 1 : 0);
        // The array is uninitialised, so its first entry is read only when the query has filled
        // it.
        if (count == 1) {
            EXPECT_EQ(found[0], shape);
        }
    }
}

TEST(Triggers, CallbacksMayRemoveTheOtherObjectMidDispatch) {
    struct Case {
        const char* name;
        // Called by the plane's first recorder from inside OnTriggerEnter, while the step is still
        // handing out events.
        std::function<void(GameObject&)> remove;
    };
    const Case cases[] = {
        {"despawn", [](GameObject& o) { ObjectPool::Current().Despawn(o); }},
        {"destroy", [](GameObject& o) { Destroy(&o); }},
        {"deactivate", [](GameObject& o) { o.SetActive(false); }},
        {"disable its collider",
         [](GameObject& o) { o.GetComponent<Collider>()->SetEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> bullets;
        std::vector<std::string> target;
        std::vector<std::string> later;
        Engine engine;
        const ObjectTemplate bullet("Bullet", [&](GameObject& root) {
            // Bullets stand 0.5 apart and their radii sum to 0.4, so these triggers do not meet
            // each other, only the plane.
            root.AddComponent<SphereCollider>(0.2f)->SetIsTrigger(true);
            root.AddComponent<TriggerRecorder>(bullets);
        });
        auto* plane = AddBody<SphereCollider>("Plane", {0, 0, 0}, 1.0f);
        plane->gameObject().AddComponent<TriggerRecorder>(
            target, [&](Collider& other) { c.remove(other.gameObject()); });
        // Heard only about objects the first behaviour left in place.
        plane->gameObject().AddComponent<TriggerRecorder>(later);
        // A Ref can be asked whether its object was destroyed, which the destroy row needs after
        // the step.
        std::vector<Ref<GameObject>> shots;
        for (float x : {-0.5f, 0.0f, 0.5f}) {
            shots.emplace_back(ObjectPool::Current().Spawn(bullet, {x, 0, 0}, {}));
        }

        FixedStep(engine);
        // Removing one bullet must not cost the others their event: all three are reported within
        // this one step.
        EXPECT_THAT(target, ElementsAre("Plane <- Bullet", "Plane <- Bullet", "Plane <- Bullet"));
        // The second recorder on the plane hears nothing, because the first one has already
        // removed each bullet by the time its turn comes.
        EXPECT_THAT(later, IsEmpty());
        // A bullet hears the plane only when its side of the pair came first.
        EXPECT_LE(bullets.size(), 3u);
        for (const Ref<GameObject>& shot : shots) {
            // The order of these tests matters: a destroyed object is recognised first, and the
            // object is looked into only if it still exists. Each later condition covers one of
            // the milder ways of removal.
            const bool gone = shot.IsDestroyed() || !shot->ActiveInHierarchy() ||
                              !shot->GetComponent<Collider>()->Enabled();
            EXPECT_TRUE(gone);
        }
        target.clear();
        // A further step must bring no repeated events, and only the plane's collider remains,
        // whichever way the bullets were removed.
        FixedStep(engine);
        EXPECT_THAT(target, IsEmpty());
        EXPECT_EQ(PhysicsWorld::Current().ColliderCount(), 1u);
    }
}

}  // namespace
}  // namespace aero::test
