/*
 * Checks PhysicsWorld's ray and sphere queries against distances worked out by hand from simple
 * shapes. A fixture places five named bodies for the two table-driven raycast tests, and the tests
 * after it build their own Engine and scene. An Engine is constructed before bodies are added or
 * PhysicsWorld::Current() is asked for. Hits are identified by object name, so bodies that share a
 * scene carry distinct names. Apart from one very short frame in the last test, nothing steps the
 * engine, so the queries work on colliders as they were just placed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "trigger_recorder.h"

namespace aero::test {
namespace {

using ::testing::ElementsAre;

constexpr float kTolerance = 2e-3f;  // Bullet's convex ray cast converges to about a millimetre

// Compares axis by axis with non-fatal checks, so one bad component does not hide the others. The
// whole vector is printed with each failure, and `what` tells a wrong point from a wrong normal.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, kTolerance) << what << " " << actual;
    EXPECT_NEAR(actual.y, expected.y, kTolerance) << what << " " << actual;
    EXPECT_NEAR(actual.z, expected.z, kTolerance) << what << " " << actual;
}

// The origin is left free so that rays can start there. The ball's surface spans z = 9 to 11, the
// wall behind it z = 29.5 to 30.5, the pillar's lower tip is at y = 10 - 3 / 2 = 8.5, and the
// trigger zone spans x = -9 to -11.
class RaycastScene : public ::testing::Test {
  protected:
    void SetUp() override {
        // The mask test looks the ball's layer up by this name, so the numbers here must match the
        // SetLayer calls below.
        Layers::SetLayerName(6, "Ball");
        Layers::SetLayerName(7, "Wall");
        AddBody<SphereCollider>("ball", {0, 0, 10}, 1.0f)->gameObject().SetLayer(6);
        AddBody<BoxCollider>("wall", {0, 0, 30}, Vector3(10, 10, 1))->gameObject().SetLayer(7);
        auto* box = AddBody<BoxCollider>("box", {10, 0, 0}, Vector3(2, 2, 2));
        // The collider is already in the world when it is turned, and no step or sync follows. The
        // turned box cases therefore need the first raycast to pick this rotation up.
        box->transform().SetRotation(Quaternion::Euler(0, 45, 0));
        AddBody<CapsuleCollider>("pillar", {0, 10, 0}, 0.5f, 3.0f);
        AddBody<SphereCollider>("zone", {-10, 0, 0}, 1.0f)->SetIsTrigger(true);
    }

    /// Name of the nearest collider hit, or "" for none.
    static std::string NearestName(Vector3 origin, Vector3 direction, float maxDistance,
                                   LayerMask mask, QueryTriggers triggers) {
        // Read only after Raycast has returned true; a miss returns before the collider pointer is
        // used.
        RaycastHit hit;
        if (!PhysicsWorld::Current().Raycast(origin, direction, maxDistance, hit, mask, triggers)) {
            return "";
        }
        return hit.collider->gameObject().Name();
    }

    // Constructed with the fixture, before SetUp adds the bodies, and anew for each test, so
    // layout changes in one test do not carry into another.
    Engine engine;
};

TEST_F(RaycastScene, NearestHitHasTheSurfaceDistanceAndNormal) {
    // The box's left face direction after its turn. Its half width is 1, so a ray from 5 units out
    // along this direction travels 4, and one from 1.5 units out travels 0.5.
    const Vector3 boxFace = Quaternion::Euler(0, 45, 0) * Vector3::Left();
    const Vector3 boxOrigin = Vector3(10, 0, 0) + boxFace * 5;
    const Vector3 nearBox = Vector3(10, 0, 0) + boxFace * 1.5f;
    // The normal where a ray at x = 0.6 meets the unit ball: z is -sqrt(1 - 0.36) = -0.8. The
    // contact is thus at z = 10 - 0.8 = 9.2, or 0.2 ahead of a ray that starts at z = 9.
    const Vector3 offCentre(0.6f, 0, -0.8f);
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float reach;
        const char* hit;
        float distance;
        Vector3 normal;
    };
    // Short reaches take the bounds search, endless ones Bullet's ray traversal.
    // clang-format off
    const Case cases[] = {
        {"ball head on",           {0, 0, 0},    {0, 0, 3},  inf,  "ball",   9,    {0, 0, -1}},
        {"ball off centre",        {0.6f, 0, 0}, {0, 0, 1},  inf,  "ball",   9.2f, offCentre},
        {"sweep, off centre",      {0.6f, 0, 9}, {0, 0, 1},  0.5f, "ball",   0.2f, offCentre},
        {"from behind the wall",   {0, 0, 40},   {0, 0, -1}, inf,  "wall",   9.5f, {0, 0, 1}},
        {"origin inside the ball", {0, 0, 9.5f}, {0, 0, 1},  inf,  "wall",   20,   {0, 0, -1}},
        {"turned box face on",     boxOrigin,    -boxFace,   inf,  "box",    4,    boxFace},
        {"sweep, turned box",      nearBox,      -boxFace,   1,    "box",    0.5f, boxFace},
        {"capsule from below",     {0, 0, 0},    {0, 1, 0},  inf,  "pillar", 8.5f, {0, -1, 0}},
        {"trigger",                {0, 0, 0},    {-1, 0, 0}, inf,  "zone",   9,    {1, 0, 0}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        // Fatal on a miss, because the lines below dereference hit.collider. The query names
        // neither mask nor trigger setting, so the "trigger" row also pins down that the defaults
        // include triggers.
        ASSERT_TRUE(PhysicsWorld::Current().Raycast(c.origin, c.direction, c.reach, hit));
        EXPECT_EQ(hit.collider->gameObject().Name(), c.hit);
        EXPECT_NEAR(hit.distance, c.distance, kTolerance);
        ExpectNear(hit.normal, c.normal, "normal");
        // The direction has to be normalised here: the first row passes a vector of length 3, and
        // its distance of 9 is in world units, not in multiples of that vector.
        ExpectNear(hit.point, c.origin + c.direction.Normalized() * c.distance, "point");
    }
}

TEST_F(RaycastScene, MasksTriggersAndReachDecideWhatIsHit) {
    const float inf = std::numeric_limits<float>::infinity();
    const LayerMask all = LayerMask::Everything();
    // Inverted with ~ in some rows, which lets the ray pass through the ball to the wall at 29.5.
    // The sweeps start half a unit before a surface with a reach of 1, so a miss there comes from
    // the mask or the trigger setting and not from the distance.
    const LayerMask ball = LayerMask::GetMask({"Ball"});
    const auto with = QueryTriggers::Collide;
    const auto without = QueryTriggers::Ignore;
    struct Case {
        const char* name;
        Vector3 origin;
        Vector3 direction;
        float maxDistance;
        LayerMask mask;
        QueryTriggers triggers;
        const char* hit;
    };
    // clang-format off
    const Case cases[] = {
        {"endless ray",             {0, 0, 0},     {0, 0, 1},  inf,  all,   with,    "ball"},
        {"ball just in reach",      {0, 0, 0},     {0, 0, 1},  9.1f, all,   with,    "ball"},
        {"ball out of reach",       {0, 0, 0},     {0, 0, 1},  8.9f, all,   with,    ""},
        {"ball masked out",         {0, 0, 0},     {0, 0, 1},  inf,  ~ball, with,    "wall"},
        {"only the ball's layer",   {0, 0, 40},    {0, 0, -1}, inf,  ball,  with,    "ball"},
        {"no layer",                {0, 0, 0},     {0, 0, 1},  inf,  {},    with,    ""},
        {"trigger ignored",         {0, 0, 0},     {-1, 0, 0}, inf,  all,   without, ""},
        {"sweep, ball masked out",  {0, 0, 8.5f},  {0, 0, 1},  1,    ~ball, with,    ""},
        {"sweep, trigger ignored",  {-8.5f, 0, 0}, {-1, 0, 0}, 1,    all,   without, ""},
        {"sweep, trigger included", {-8.5f, 0, 0}, {-1, 0, 0}, 1,    all,   with,    "zone"},
        {"zero direction",          {0, 0, 0},     {0, 0, 0},  inf,  all,   with,    ""},
        {"negative reach",          {0, 0, 0},     {0, 0, 1},  -1,   all,   with,    ""},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Invalid input counts as a miss: a zero direction and a negative reach are both expected
        // to give the empty name.
        EXPECT_EQ(NearestName(c.origin, c.direction, c.maxDistance, c.mask, c.triggers), c.hit)
            << c.name;
    }
}

TEST(Queries, RaycastNonAllocKeepsTheNearestHitsInOrder) {
    Engine engine;
    // Created far to near, so that order of creation cannot pass for order of distance.
    for (float z : {20.0f, 5.0f, 15.0f, 10.0f}) {
        AddBody<SphereCollider>(Numbered("z", static_cast<int>(z)), {0, 0, z}, 1.0f);
    }
    auto names = [](std::span<const RaycastHit> hits) {
        std::vector<std::string> out;
        for (const RaycastHit& hit : hits) {
            out.push_back(hit.collider->gameObject().Name());
        }
        return out;
    };
    PhysicsWorld& world = PhysicsWorld::Current();
    // Larger than the four hits, so the first call shows the true count and not the buffer's size.
    RaycastHit hits[8];
    int count = world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 100, hits);
    ASSERT_EQ(count, 4);
    EXPECT_THAT(names({hits, 4}), ElementsAre("z5", "z10", "z15", "z20"));
    // The farthest ball has its centre at 20 and radius 1, so the ray enters it at 19.
    EXPECT_NEAR(hits[3].distance, 19, kTolerance);

    // With room for two, the two nearest must be kept, not the first two that the search happens
    // to come across.
    count = world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 100, std::span(hits, 2));
    ASSERT_EQ(count, 2);
    EXPECT_THAT(names({hits, 2}), ElementsAre("z5", "z10"));

    EXPECT_EQ(world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 100, std::span(hits, 0)), 0);
    // The near surfaces lie at 4, 9, 14 and 19, so a reach of 12 takes in the first two.
    EXPECT_EQ(world.RaycastNonAlloc({0, 0, 0}, {0, 0, 1}, 12, hits), 2) << "max distance";
}

TEST(Queries, OverlapSphereFillsTheBufferWithTheNearestAndTruncates) {
    Engine engine;
    Layers::SetLayerName(10, "Enemy");
    // Centres at distances 6, 2, 4, 1, 5, 3 from the origin, in different directions.
    const Vector3 centres[] = {{6, 0, 0}, {0, 2, 0}, {0, 0, -4}, {0, 0, 1}, {-5, 0, 0}, {0, -3, 0}};
    for (const Vector3& centre : centres) {
        // The centres lie on the axes at whole distances, so the magnitude converts to int without
        // loss and the name doubles as the expected rank.
        const std::string name = Numbered("d", static_cast<int>(centre.Magnitude()));
        auto* collider = AddBody<SphereCollider>(name, centre, 0.5f);
        // Odd distances are enemies.
        collider->gameObject().SetLayer(static_cast<int>(centre.Magnitude()) % 2 ? 10 : 0);
    }
    auto names = [](std::span<Collider* const> found) {
        std::vector<std::string> out;
        for (Collider* collider : found) {
            out.push_back(collider->gameObject().Name());
        }
        return out;
    };
    PhysicsWorld& world = PhysicsWorld::Current();
    Collider* buffer[4] = {};
    // Six balls are in range of a buffer for four: d5 and d6 must be the ones dropped.
    ASSERT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 10, buffer), 4);
    EXPECT_THAT(names(buffer), ElementsAre("d1", "d2", "d3", "d4"));

    Collider* large[8] = {};
    ASSERT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 10, large), 6);
    EXPECT_THAT(names({large, 6}), ElementsAre("d1", "d2", "d3", "d4", "d5", "d6"));

    // Reaches 3.4 of the ball at 3 and nothing of the one at 4 (its surface starts at 3.5).
    ASSERT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 2.9f, large), 3);
    EXPECT_THAT(names({large, 3}), ElementsAre("d1", "d2", "d3"));

    // The buffer is reused between queries, so only as many entries as the returned count belong
    // to this result.
    ASSERT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 10, large, LayerMask::GetMask({"Enemy"})), 3);
    EXPECT_THAT(names({large, 3}), ElementsAre("d1", "d3", "d5"));

    // A negative radius and an empty buffer both yield a count of zero.
    EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, -1, large), 0);
    EXPECT_EQ(world.OverlapSphereNonAlloc({0, 0, 0}, 10, std::span<Collider*>()), 0);
}

TEST(Queries, QueriesSeeTheLastSyncNewCollidersAtOnceAndMovesAfterTheNextSync) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Current();
    auto* ball = AddBody<SphereCollider>("ball", {0, 0, 10}, 1.0f);
    // Returns -1 on a miss, which none of the expected distances comes near, so a lost collider
    // fails the comparison.
    auto distance = [&] {
        RaycastHit hit;
        return world.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit) ? hit.distance : -1.0f;
    };
    EXPECT_NEAR(distance(), 9, kTolerance) << "a new collider is in at once";
    ball->transform().SetPosition({0, 0, 20});
    EXPECT_NEAR(distance(), 9, kTolerance) << "same frame: the pose of the last sync";
    // An explicit sync makes the move visible without waiting for a new frame.
    world.SyncTransforms();
    EXPECT_NEAR(distance(), 19, kTolerance);
    ball->transform().SetPosition({0, 0, 30});
    engine.Step(0.001);  // a new frame, without a fixed step
    EXPECT_NEAR(distance(), 29, kTolerance);
    // The centre stays at 30 and the surface moves out to 28, with no sync or step in between.
    ball->SetRadius(2);
    EXPECT_NEAR(distance(), 28, kTolerance) << "a size change is seen at once";
}

}  // namespace
}  // namespace aero::test
