// Short rays (a bullet's sweep of one frame) against a reference worked out from the spheres'
// geometry, while colliders move, come to rest, change layer, leave and come back: the ways a
// short ray narrows its search (a layer with one collider, layers with none, the tree of resting
// colliders) must never change what it hits.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "trigger_recorder.h"

namespace aero::test {
namespace {

constexpr int kLayerA = 3;
constexpr int kLayerB = 4;
constexpr int kLayerC = 5;  // never holds a collider
constexpr float kRadius = 0.5f;

struct Ball {
    SphereCollider* collider;
    bool moves;
    float radius = kRadius;
};

/// Name of the nearest participating ball on a layer of `mask` that the segment meets, or "".
std::string ReferenceHit(const std::vector<Ball>& balls, Vector3 origin, Vector3 end,
                         LayerMask mask) {
    const Vector3 d = end - origin;
    const float length = d.Magnitude();
    const Vector3 u = d / length;
    std::optional<float> nearest;
    std::string name;
    for (const Ball& ball : balls) {
        const GameObject& object = ball.collider->gameObject();
        if (!ball.collider->Enabled() || !object.ActiveInHierarchy() ||
            !mask.Contains(object.Layer())) {
            continue;
        }
        const Vector3 m = origin - object.transform().Position();
        const float b = Vector3::Dot(m, u);
        const float c = m.SqrMagnitude() - ball.radius * ball.radius;
        const float disc = b * b - c;
        if (c <= 0 || disc < 0) {
            continue;
        }
        const float t = -b - std::sqrt(disc);
        if (t > 0 && t <= length && (!nearest || t < *nearest)) {
            nearest = t;
            name = object.Name();
        }
    }
    return name;
}

TEST(ShortRays, HitWhatTheGeometrySaysWhileCollidersMoveRestAndChangeLayer) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Current();
    std::vector<Ball> balls;
    for (int i = 0; i < 24; ++i) {
        const Vector3 at(static_cast<float>(i % 6) * 2.f, static_cast<float>(i / 6) * 2.f, 0.f);
        auto* collider = AddBody<SphereCollider>("ball" + std::to_string(i), at, kRadius);
        collider->gameObject().SetLayer(i == 5 ? kLayerB : kLayerA);  // B starts with one ball
        balls.push_back({collider, i % 3 == 0});
    }
    using Change = std::function<void()>;
    const std::vector<std::pair<std::string, Change>> changes = {
        {"nothing", [] {}},
        {"a resting ball joins B", [&] { balls[7].collider->gameObject().SetLayer(kLayerB); }},
        {"B's first ball leaves it", [&] { balls[5].collider->gameObject().SetLayer(kLayerA); }},
        {"the other goes inactive", [&] { balls[7].collider->gameObject().SetActive(false); }},
        {"and comes back", [&] { balls[7].collider->gameObject().SetActive(true); }},
        {"a moving ball is disabled", [&] { balls[0].collider->SetEnabled(false); }},
        {"a resting ball is disabled", [&] { balls[8].collider->SetEnabled(false); }},
        {"both come back",
         [&] {
             balls[0].collider->SetEnabled(true);
             balls[8].collider->SetEnabled(true);
         }},
        {"every ball on B",
         [&] {
             for (Ball& ball : balls) {
                 ball.collider->gameObject().SetLayer(kLayerB);
             }
         }},
    };
    const LayerMask masks[] = {LayerMask::Of(kLayerA), LayerMask::Of(kLayerB),
                               LayerMask::Of(kLayerA) | LayerMask::Of(kLayerB),
                               LayerMask::Of(kLayerC)};
    int step = 0;
    for (const auto& [name, change] : changes) {
        change();
        // Enough steps for the still balls to settle among the resting colliders.
        for (int s = 0; s < 6; ++s, ++step) {
            for (Ball& ball : balls) {
                if (ball.moves) {
                    Transform& t = ball.collider->transform();
                    t.SetPosition(t.Position() + Vector3(0.f, 0.f, step % 2 == 0 ? 0.3f : -0.3f));
                }
            }
            engine.Step(1.0 / 60.0);
        }
        world.SyncTransforms();
        int hits = 0;
        for (const Ball& target : balls) {
            const Vector3 centre = target.collider->transform().Position();
            // From beside the ball, through it and on towards its neighbours on the row.
            for (const Vector3 from :
                 {centre + Vector3(-1.2f, 0.1f, 0.2f), centre + Vector3(0.1f, -1.5f, -0.1f)}) {
                const Vector3 to = centre + (centre - from) * 2.f;
                for (const LayerMask mask : masks) {
                    RaycastHit hit;
                    const bool found =
                        world.Raycast(from, to - from, (to - from).Magnitude(), hit, mask);
                    const std::string actual = found ? hit.collider->gameObject().Name() : "";
                    hits += found ? 1 : 0;
                    ASSERT_EQ(actual, ReferenceHit(balls, from, to, mask))
                        << "after '" << name << "', mask " << mask.value << ", towards "
                        << target.collider->gameObject().Name();
                }
            }
        }
        EXPECT_GT(hits, 0) << "after '" << name << "' the rays should find something";
    }
}

/// Every hit of the ray, nearest first, as "name@distance bits".
std::vector<std::string> AllHits(PhysicsWorld& world, Vector3 from, Vector3 to, LayerMask mask) {
    RaycastHit hits[4];
    const int count = world.RaycastNonAlloc(from, to - from, (to - from).Magnitude(), hits, mask);
    std::vector<std::string> named;
    for (int i = 0; i < count; ++i) {
        named.push_back(hits[i].collider->gameObject().Name() + "@" +
                        std::to_string(std::bit_cast<std::uint32_t>(hits[i].distance)));
    }
    return named;
}

// After a sync the first short ray walks the broadphase's trees; from the second after the same
// mask on, rays look in a grid of cubes over that mask's colliders. Across the cubes' edges, at a
// ball larger than many cubes and at twin balls in one place (a tie that the walk's order
// settles), the grid's rays must hit what the walk hits, each collider once.
TEST(ShortRays, RaysAfterOneMaskHitWhatTheTreeWalkHits) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Current();
    std::vector<Ball> balls;
    auto add = [&](Vector3 at, float radius, bool moves) {
        auto* collider =
            AddBody<SphereCollider>(Numbered("ball", static_cast<int>(balls.size())), at, radius);
        collider->gameObject().SetLayer(kLayerA);
        balls.push_back({collider, moves, radius});
    };
    // Cube edges lie at multiples of 16.
    int n = 0;
    for (const float x : {-16.3f, -15.8f, -0.4f, 0.3f, 15.7f, 16.2f, 31.9f, 32.4f}) {
        for (const float y : {-0.2f, 16.1f}) {
            add(Vector3(x, y, 0.4f * static_cast<float>(n % 3) - 0.4f), kRadius, n % 2 == 0);
            ++n;
        }
    }
    const std::size_t twins = balls.size();
    add(Vector3(8.f, 8.f, 8.f), kRadius, false);
    add(Vector3(8.f, 8.f, 8.f), kRadius, false);
    add(Vector3(60.f, 0.f, 0.f), 20.f, false);
    // Some steps apart: still balls come to rest, moving ones stay in the moving tree.
    for (int round = 0; round < 3; ++round) {
        for (int s = 0; s < 4; ++s) {
            for (Ball& ball : balls) {
                if (ball.moves) {
                    Transform& t = ball.collider->transform();
                    t.SetPosition(t.Position() + Vector3(0.f, s % 2 == 0 ? 0.25f : -0.25f, 0.f));
                }
            }
            engine.Step(1.0 / 60.0);
        }
        for (std::size_t i = 0; i < balls.size(); ++i) {
            const Vector3 centre = balls[i].collider->transform().Position();
            const float r = balls[i].radius;
            for (const Vector3 offset :
                 {Vector3(-r - 0.7f, 0.1f, 0.2f), Vector3(0.1f, -r - 1.f, -0.3f),
                  Vector3(0.3f, 0.2f, -r - 0.4f)}) {
                const Vector3 from = centre + offset;
                const Vector3 to = from - offset.Normalized() * 4.f;
                world.SyncTransforms();
                const std::vector<std::string> walked =
                    AllHits(world, from, to, LayerMask::Of(kLayerA));
                for (int again = 0; again < 2; ++again) {
                    ASSERT_EQ(AllHits(world, from, to, LayerMask::Of(kLayerA)), walked)
                        << "round " << round << ", towards ball" << i << ", ray " << again + 2;
                }
                ASSERT_FALSE(walked.empty()) << "towards ball" << i;
                if (i < twins) {
                    RaycastHit hit;
                    ASSERT_TRUE(world.Raycast(from, to - from, (to - from).Magnitude(), hit,
                                              LayerMask::Of(kLayerA)));
                    EXPECT_EQ(hit.collider->gameObject().Name(),
                              ReferenceHit(balls, from, to, LayerMask::Of(kLayerA)))
                        << "towards ball" << i;
                }
            }
        }
    }
}

// A short ray skips the exact test for a ball it passes well clear of; a long ray, which takes
// Bullet's own traversal, never does. Grazing rays at a range of clearances, far from the origin
// as well as near it, must be hit or missed alike by both.
TEST(ShortRays, GrazingRaysHitWhatTheExactTestHits) {
    Engine engine;
    PhysicsWorld& world = PhysicsWorld::Current();
    const float radius = 2.2f;
    for (const Vector3 centre : {Vector3(0.f, 0.f, 0.f), Vector3(480.f, 130.f, -270.f)}) {
        auto* ball = AddBody<SphereCollider>("ball", centre, radius);
        world.SyncTransforms();
        int hits = 0;
        for (const float clearance :
             {-0.05f, -0.002f, 0.f, 0.0005f, 0.001f, 0.002f, 0.005f, 0.009f, 0.011f, 0.05f, 0.5f}) {
            for (const float along : {-1.f, 0.f, 0.6f}) {
                // Passing the centre sideways at radius + clearance, the nearest point `along` the
                // short ray's length of 3 from its middle.
                const Vector3 side(0.f, radius + clearance, 0.f);
                const Vector3 from = centre + side + Vector3(-1.5f - along, 0.f, 0.f);
                RaycastHit shortHit;
                RaycastHit longHit;
                const bool shortFound = world.Raycast(from, Vector3::Right(), 3.f, shortHit);
                const bool longFound = world.Raycast(from, Vector3::Right(), 50.f, longHit);
                hits += shortFound ? 1 : 0;
                EXPECT_EQ(shortFound, longFound)
                    << "clearance " << clearance << ", along " << along << ", at " << centre;
            }
        }
        EXPECT_GT(hits, 0);
        Destroy(&ball->gameObject());
        engine.Step(1.0 / 60.0);
    }
}

}  // namespace
}  // namespace aero::test
