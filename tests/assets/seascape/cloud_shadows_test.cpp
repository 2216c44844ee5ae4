/*
 * Checks the cloud shadows that drift over the sea, from their seeded layout to the objects drawn
 * in the scene. CloudShadows::Layout gives the position, size, height, speed and opacity of each
 * shadow, and PositionAt moves one round the shared wind axis for a given time. The tests hold the
 * layout to its ranges and spacing, then build the scene objects in an Engine and compare their
 * motion with PositionAt. Mesh tests place local vertices on the sphere with each shadow's
 * rotation and position.
 */
#include "assets/seascape/cloud_shadows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "assets/models/scenery_meshes.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/random/random.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "scenes/scenery/cloud_shadow_drift.h"
#include "scenes/scenery/sea_scenery.h"

namespace aero::test {
namespace {

using Shadow = CloudShadows::Shadow;

// Laid out once and shared by the tests. An entry's index is also the number at the end of its
// object's name.
const std::vector<Shadow>& Shadows() {
    static const std::vector<Shadow> shadows = CloudShadows::Layout();
    return shadows;
}

// Distance along the sea between the directions of two points, ignoring their heights; a right
// angle gives about 1.571 times the radius. Rounding can push the cosine just past 1, where acos
// would return NaN, hence the clamp.
float ArcBetween(Vector3 a, Vector3 b) {
    const float cosine = Vector3::Dot(a.Normalized(), b.Normalized());
    return std::acos(std::clamp(cosine, -1.f, 1.f)) * CloudShadows::kRadius;
}

TEST(CloudShadows, LayoutIsFixedBySeedAndLeavesTheGameRandomAlone) {
    // The same seed is set twice, and the layout is made only the second time. If it drew from
    // Random, the next value would differ from the expected one.
    Random::InitState(7);
    const float expected = Random::Value();
    Random::InitState(7);
    const auto again = CloudShadows::Layout();
    EXPECT_EQ(Random::Value(), expected) << "the layout drew from the game's generator";

    ASSERT_EQ(again.size(), Shadows().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        ASSERT_EQ(again[i].position, Shadows()[i].position) << "shadow " << i;
        ASSERT_EQ(again[i].shape, Shadows()[i].shape) << "shadow " << i;
    }
    const auto other = CloudShadows::Layout(CloudShadows::kSeed + 1);
    ASSERT_FALSE(other.empty());
    EXPECT_NE(other[0].position, Shadows()[0].position);
}

TEST(CloudShadows, SomeHundredsOfSoftShadowsLieJustAboveTheSeaAllRoundTheWorld) {
    ASSERT_GE(Shadows().size(), 150u);
    ASSERT_LE(Shadows().size(), 300u);
    int octants[8] = {};
    for (std::size_t i = 0; i < Shadows().size(); ++i) {
        const Shadow& s = Shadows()[i];
        SCOPED_TRACE("shadow " + std::to_string(i));
        EXPECT_NEAR(s.position.Magnitude(), CloudShadows::kRadius + s.height, 1e-2f);
        EXPECT_GE(s.height, 0.5f);
        EXPECT_LE(s.height, 1.f);
        EXPECT_GE(s.diameter, 15.f);
        EXPECT_LE(s.diameter, 40.f);
        EXPECT_GE(s.speed, 2.f);
        EXPECT_LE(s.speed, 4.f);
        EXPECT_GE(s.alpha, 0.15f);
        EXPECT_LE(s.alpha, 0.28f);
        // Each positive axis sets one bit: x above 0 and z above 0 with y below give 1 + 4, octant
        // 5.
        ++octants[(s.position.x > 0) + 2 * (s.position.y > 0) + 4 * (s.position.z > 0)];
    }
    for (int o = 0; o < 8; ++o) {
        EXPECT_GE(octants[o], 2) << "octant " << o;
    }
}

// Overlapping see-through shadows would show a hole where the nearer one's rim crosses the other,
// so none may ever meet, however long they drift.
TEST(CloudShadows, NeverOverlapWhileDrifting) {
    const Vector3 axis = CloudShadows::WindAxis();
    // Seconds of drift, from the starting layout up to a whole day.
    for (double t : {0.0, 41.5, 600.0, 3600.0, 86400.0}) {
        for (std::size_t i = 0; i < Shadows().size(); ++i) {
            const Vector3 pi = CloudShadows::PositionAt(Shadows()[i], axis, t);
            // Starting at i + 1 compares each pair once and never a shadow with itself.
            for (std::size_t j = i + 1; j < Shadows().size(); ++j) {
                const Vector3 pj = CloudShadows::PositionAt(Shadows()[j], axis, t);
                // The sum of the two radii: diameters of 30 and 20 need more than 25 between
                // centres. Whole circles are compared, so the outlines inside them stay apart too.
                const float apart = 0.5f * (Shadows()[i].diameter + Shadows()[j].diameter);
                ASSERT_GT(ArcBetween(pi, pj), apart) << i << " and " << j << " at " << t << " s";
            }
        }
    }
}

TEST(CloudShadows, DriftOnTheGameClockAlongTheSphereAtTheirSpeed) {
    Engine engine;
    // The engine must exist first, since the shadows are then looked up among its objects.
    BuildCloudShadows();
    const Vector3 axis = CloudShadows::WindAxis();
    std::vector<Transform*> objects;
    for (Transform* t : engine.FindObjectsOfType<Transform>()) {
        if (t->gameObject().Name().starts_with("cloud_shadow_")) {
            objects.push_back(t);
        }
    }
    ASSERT_EQ(objects.size(), Shadows().size());
    std::vector<Vector3> before;
    for (Transform* t : objects) {
        // Positions are copied before the first step, as the transforms change in place.
        before.push_back(t->Position());
    }
    const double dt = 0.5;
    // Two steps of 0.5 add up to one second, which also checks that drift accumulates from step to
    // step.
    engine.Step(dt);
    engine.Step(dt);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        // The prefix is 13 characters long, so "cloud_shadow_42" yields 42. Going by name means
        // the order in which the engine returns objects does not matter.
        const int index = std::stoi(objects[i]->gameObject().Name().substr(13));
        const Shadow& s = Shadows()[static_cast<std::size_t>(index)];
        SCOPED_TRACE(objects[i]->gameObject().Name());
        EXPECT_LT((before[i] - s.position).Magnitude(), 1e-3f) << "starts at rest";
        const Vector3 now = objects[i]->Position();
        EXPECT_NEAR(now.Magnitude(), CloudShadows::kRadius + s.height, 1e-2f);
        // This is the straight chord, slightly shorter than the path along the sphere; the
        // tolerance has to cover that difference.
        EXPECT_NEAR((now - before[i]).Magnitude(), s.speed * 2.0 * dt, 0.02f);
        // Round the shared wind axis: the height along it stays.
        EXPECT_NEAR(Vector3::Dot(now, axis), Vector3::Dot(before[i], axis), 1e-2f);
        // Ties the moving objects to the formula the overlap test uses, so that its result also
        // speaks for what is on screen.
        EXPECT_LT((now - CloudShadows::PositionAt(s, axis, 2.0 * dt)).Magnitude(), 1e-3f);
        // The outline keeps lying flat on the sea, its long side downwind.
        EXPECT_GT(Vector3::Dot(objects[i]->Up(), now.Normalized()), 0.9999f);
        EXPECT_GT(Vector3::Dot(objects[i]->Right(), (now - before[i]).Normalized()), 0.999f);
    }
}

TEST(CloudShadows, MeshesFadeToClearAndFaceOnlyAwayFromThePlanet) {
    for (std::size_t i = 0; i < Shadows().size(); ++i) {
        const Shadow& s = Shadows()[i];
        SCOPED_TRACE("shadow " + std::to_string(i));
        const auto mesh = SceneryMeshes::CloudShadow(s);
        ASSERT_FALSE(mesh->Triangles().empty());
        // The minima start high and the maxima at zero so that the first vertex replaces them.
        float reach = 0.f, lowest = 1e9f, highest = 0.f, clearest = 1.f, darkest = 0.f;
        for (std::size_t v = 0; v < mesh->VertexCount(); ++v) {
            // Vertices are local to the shadow, so they are turned and moved into the world before
            // heights are measured from the planet's centre.
            const Vector3 world = s.position + s.rotation * mesh->Vertices()[v];
            const float above = world.Magnitude() - CloudShadows::kRadius;
            lowest = std::min(lowest, above);
            highest = std::max(highest, above);
            reach = std::max(reach, ArcBetween(world, s.position));
            clearest = std::min(clearest, mesh->Colors()[v].a);
            darkest = std::max(darkest, mesh->Colors()[v].a);
        }
        // The whole mesh must stay in the height band, not just its centre. It has to follow the
        // sphere: the rim of a flat sheet, r from its centre, would rise by about r * r / (2 *
        // radius).
        EXPECT_GE(lowest, 0.5f);
        EXPECT_LE(highest, 1.f);
        // No vertex may leave the circle that the spacing between shadows is based on; the lower
        // bound below catches meshes much smaller than their stated diameter.
        EXPECT_LE(reach, 0.5f * s.diameter + 1e-3f);
        EXPECT_GT(reach, 0.3f * s.diameter);
        EXPECT_EQ(clearest, 0.f) << "the rim must fade out";
        EXPECT_FLOAT_EQ(darkest, s.alpha);
        const auto& tris = mesh->Triangles();
        for (std::size_t t = 0; t < tris.size(); t += 3) {
            const Vector3 a = mesh->Vertices()[tris[t]], b = mesh->Vertices()[tris[t + 1]],
                          c = mesh->Vertices()[tris[t + 2]];
            // The planet's centre is the origin, so the triangle's world centroid doubles as its
            // outward direction. The face normal is a direction and gets only the rotation.
            const Vector3 radial = s.position + s.rotation * ((a + b + c) / 3.f);
            const Vector3 face = s.rotation * Vector3::Cross(b - a, c - a);
            ASSERT_GT(Vector3::Dot(face, radial), 0.f) << "triangle " << t / 3;
        }
    }
}

TEST(CloudShadows, BuiltShadowsDrawSeeThroughFromTheirOwnMesh) {
    Engine engine;
    BuildCloudShadows();
    int drawn = 0;
    for (const MeshRenderer* r : engine.FindObjectsOfType<MeshRenderer>()) {
        if (r->gameObject().Name().starts_with("cloud_shadow_")) {
            EXPECT_TRUE(r->WillDraw());
            EXPECT_EQ(r->sharedMaterial->blendMode, Material::BlendMode::Transparent);
            ++drawn;
        }
    }
    // One drawing renderer per layout entry; this also fails if the name filter matched nothing.
    EXPECT_EQ(drawn, static_cast<int>(Shadows().size()));
}

}  // namespace
}  // namespace aero::test
