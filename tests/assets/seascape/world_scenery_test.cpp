/*
 * Checks the sea's scenery at three levels: the features scattered over the sphere, the patch
 * meshes looked up by name, and the objects that place those patches in an engine. The scatter
 * tests share one feature list built on first use, and the view tests measure from points spread
 * evenly over the sphere, so a bare or crowded region shows up wherever it lies. Patch meshes hold
 * vertices relative to their patch centre, so checks on world positions add that centre first.
 */
#include "assets/seascape/world_scenery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "assets/models/model_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/random/random.h"
#include "engine/render/mesh.h"
#include "scenes/scenery/sea_scenery.h"

namespace aero::test {
namespace {

using Kind = WorldScenery::Kind;

// Scattered on the first call and kept for the whole run, so the tests compare against one list.
const std::vector<WorldScenery::Feature>& Features() {
    static const std::vector<WorldScenery::Feature> features = WorldScenery::Scatter();
    return features;
}

// Evenly spread directions (a Fibonacci lattice), none favoured by the cube tiling.
std::vector<Vector3> SamplePoints(int count) {
    std::vector<Vector3> points;
    const float golden = Mathf::PI * (3.f - std::sqrt(5.f));
    for (int i = 0; i < count; ++i) {
        // The half step keeps both poles out: with 200 points y runs from 0.995 down to -0.995, so
        // r stays above zero. Equal steps in y cut a sphere into bands of equal area, which is
        // what makes the spread even.
        float y = 1.f - 2.f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        float r = std::sqrt(1.f - y * y);
        float t = golden * static_cast<float>(i);
        points.push_back(Vector3(r * std::cos(t), y, r * std::sin(t)) * WorldScenery::kRadius);
    }
    return points;
}

TEST(WorldScenery, EveryViewOfTheSeaShowsSeveralFeaturesAndALandmark) {
    for (Vector3 p : SamplePoints(200)) {
        int all = 0, landmarks = 0;
        for (const auto& f : Features()) {
            // A straight line through the sphere, not a path over the surface. Whitecaps count
            // towards the total, but a landmark has to be of another kind.
            if ((f.position - p).Magnitude() < 30.f) {
                ++all;
                landmarks += f.kind != Kind::Whitecap ? 1 : 0;
            }
        }
        EXPECT_GE(all, 8) << "at " << p.x << ", " << p.y << ", " << p.z;
        EXPECT_GE(landmarks, 1) << "at " << p.x << ", " << p.y << ", " << p.z;
    }
}

TEST(WorldScenery, ScatterIsFixedBySeedAndLeavesTheGameRandomAlone) {
    // The first value after seeding with 99 is noted, then the same seed is set again before
    // scattering. If the scatter drew even one number from this generator, the next value would be
    // the second of the sequence and differ.
    Random::InitState(99);
    const float expected = Random::Value();
    Random::InitState(99);
    const auto again = WorldScenery::Scatter();
    EXPECT_EQ(Random::Value(), expected) << "the scatter drew from the game's generator";

    ASSERT_EQ(again.size(), Features().size());
    for (std::size_t i = 0; i < again.size(); ++i) {
        ASSERT_EQ(again[i].position, Features()[i].position) << "feature " << i;
        ASSERT_EQ(again[i].shape, Features()[i].shape) << "feature " << i;
    }
    const auto other = WorldScenery::PatchFeatures(5, WorldScenery::kSeed + 1);
    const auto mine = WorldScenery::PatchFeatures(5);
    ASSERT_FALSE(mine.empty());
    // Sizes are compared first, so other[0] is read only when both lists have the same length, and
    // mine is already known not to be empty.
    EXPECT_FALSE(other.size() == mine.size() && other[0].position == mine[0].position);
}

TEST(WorldScenery, FeaturesSitOnTheSeaWithEveryKindPresent) {
    std::set<Kind> kinds;
    for (const auto& f : Features()) {
        ASSERT_NEAR(f.position.Magnitude(), WorldScenery::kRadius, 0.05f);
        ASSERT_GT(f.footprint, 0.f);
        kinds.insert(f.kind);
    }
    // A set keeps one entry per kind, so this fails if any of the four is missing from the
    // scatter.
    EXPECT_EQ(kinds.size(), 4u);
}

TEST(WorldScenery, PatchNamesAreUniqueAndRejectOutOfRange) {
    EXPECT_EQ(WorldScenery::PatchName(17), "scenery_patch_017");
    std::set<std::string> names;
    for (int i = 0; i < WorldScenery::kPatchCount; ++i) {
        names.insert(WorldScenery::PatchName(i));
    }
    // A repeated name would collapse in the set and leave it smaller than the patch count.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(WorldScenery::kPatchCount));
    EXPECT_THROW(WorldScenery::PatchName(-1), std::out_of_range);
    EXPECT_THROW(WorldScenery::PatchCenter(WorldScenery::kPatchCount), std::out_of_range);
}

TEST(WorldScenery, BuildPlacesOneObjectPerPatchAtItsCentre) {
    // BuildWorldScenery takes no engine, yet its objects are looked up through this one, so the
    // engine has to exist before the call.
    Engine engine;
    BuildWorldScenery();
    int patches = 0;
    for (const Transform* t : engine.FindObjectsOfType<Transform>()) {
        const std::string& name = t->gameObject().Name();
        if (name.starts_with("scenery_patch_")) {
            // The prefix is 14 characters long, so "scenery_patch_017" leaves "017", which
            // std::stoi reads in base 10 as 17. Turning the index back into a name then catches
            // wrong padding or trailing characters.
            const int index = std::stoi(name.substr(14));
            EXPECT_EQ(name, WorldScenery::PatchName(index));
            EXPECT_LT((t->Position() - WorldScenery::PatchCenter(index)).Magnitude(), 1e-3f)
                << name;
            ++patches;
        }
    }
    EXPECT_EQ(patches, WorldScenery::kPatchCount);
}

// Renderer-style bounds: the box centre and the farthest vertex from it, in world space.
struct Bounds {
    Vector3 center;
    float radius = 0.f;
    std::size_t triangles = 0;
};

// Relies on each patch name resolving to a mesh with at least one vertex, because vertex 0 seeds
// the box.
std::vector<Bounds> PatchBounds() {
    std::vector<Bounds> bounds;
    for (int i = 0; i < WorldScenery::kPatchCount; ++i) {
        const Mesh& mesh = *ModelLibrary::Find(WorldScenery::PatchName(i));
        const Vector3 origin = WorldScenery::PatchCenter(i);
        Vector3 lo = mesh.Vertices()[0], hi = lo;
        for (Vector3 v : mesh.Vertices()) {
            lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
            hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
        }
        Bounds b{origin + (lo + hi) * 0.5f, 0.f, mesh.Triangles().size() / 3};
        for (Vector3 v : mesh.Vertices()) {
            // Measured to the farthest vertex instead of the box corner, which gives a sphere no
            // larger than the box's half diagonal.
            b.radius = std::max(b.radius, (origin + v - b.center).Magnitude());
        }
        bounds.push_back(b);
    }
    return bounds;
}

TEST(WorldScenery, EveryPatchResolvesAndLiesJustAboveTheSea) {
    for (int i = 0; i < WorldScenery::kPatchCount; ++i) {
        SCOPED_TRACE(WorldScenery::PatchName(i));
        const Mesh* mesh = ModelLibrary::Find(WorldScenery::PatchName(i));
        ASSERT_NE(mesh, nullptr);
        ASSERT_FALSE(mesh->Triangles().empty());
        const Vector3 origin = WorldScenery::PatchCenter(i);
        float lowest = 1e9f, highest = 0.f;
        for (Vector3 v : mesh->Vertices()) {
            const float r = (origin + v).Magnitude();
            lowest = std::min(lowest, r);
            highest = std::max(highest, r);
        }
        EXPECT_GT(lowest, WorldScenery::kRadius + 0.1f);
        EXPECT_LT(highest, WorldScenery::kRadius + 2.3f);
        // Every face looks away from the planet's centre, so from the menu inside the sphere all
        // of it is back faces, culled, and the sky stays clear.
        int facingInwards = 0;
        // Walks the index list, not whole triangles, so each corner of each face is tested by its
        // own normal. A normal exactly at right angles to the radial counts as facing inwards too.
        for (std::size_t t = 0; t < mesh->Triangles().size(); ++t) {
            const auto index = mesh->Triangles()[t];
            const Vector3 radial = origin + mesh->Vertices()[index];
            if (Vector3::Dot(mesh->Normals()[index], radial) <= 0.f) {
                ++facingInwards;
            }
        }
        EXPECT_EQ(facingInwards, 0);
    }
}

// The follow camera sees about 78 × 44 of sea; count what a circle round that view (any heading)
// lets through the renderer's bound test, patch by patch, on the near side.
TEST(WorldScenery, ATopDownViewDrawsFewTriangles) {
    const std::vector<Bounds> bounds = PatchBounds();
    std::size_t worst = 0, total = 0;
    const std::vector<Vector3> points = SamplePoints(200);
    for (Vector3 p : points) {
        std::size_t drawn = 0;
        for (const Bounds& b : bounds) {
            // Half of a 78 × 44 view is 39 × 22, whose diagonal is about 44.8, so a radius of 45
            // covers it at any heading. Adding the patch's own radius keeps patches that merely
            // overlap the edge.
            if ((b.center - p).Magnitude() < 45.f + b.radius) {
                drawn += b.triangles;
            }
        }
        worst = std::max(worst, drawn);
        total += drawn;
    }
    EXPECT_LE(total / points.size(), 3500u) << "on average";
    EXPECT_LE(worst, 5000u);
    // Guards against passing on nothing: with no patch in reach, both upper limits would hold
    // trivially.
    EXPECT_GT(worst, 0u);
}

}  // namespace
}  // namespace aero::test
