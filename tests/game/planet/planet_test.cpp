/*
 * Builds small planets and checks the meshes they end up with: vertex counts, normals, texture
 * coordinates, elevation range and which faces are shown. The helpers assemble noise layers into
 * shape settings, the fixture attaches those to a new planet component, and a test then calls
 * GeneratePlanet, or advances the engine, before it reads the face meshes. Several tests leave the
 * planet out and compare ShapeGenerator or the noise filters with the formula they should follow.
 * The strictest ones compare two independent builds for exact equality, so even a reordering of
 * float operations in the build can fail them.
 */
#include "game/planet/planet.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/random/random.h"
#include "game/planet/ridgid_noise_filter.h"
#include "game/planet/simple_noise_filter.h"

namespace aero::test {
namespace {

using namespace PlanetGeneration;

// Leaves filterType at its default, so the tests that use this rely on that default selecting the
// simple filter.
NoiseSettings Simple(NoiseSettings::SimpleNoiseSettings s = {}) {
    NoiseSettings settings;
    settings.simpleNoiseSettings = s;
    return settings;
}

// The filter type has to be set along with the settings: a NoiseSettings holds both kinds side by
// side, and filling in the ridged half alone would not select it.
NoiseSettings Ridged(NoiseSettings::RidgidNoiseSettings s) {
    NoiseSettings settings;
    settings.filterType = NoiseSettings::FilterType::Ridgid;
    settings.ridgidNoiseSettings = s;
    return settings;
}

// Comparing bit patterns lets a NaN match the same NaN, which == on floats never does, and tells 0
// from -0, which == treats as equal.
std::array<std::uint32_t, 3> Bits(Vector3 v) {
    return {std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
            std::bit_cast<std::uint32_t>(v.z)};
}

// The planet writes its elevation range into this material, where a test reads it back.
std::shared_ptr<ColorSettings> OneBiome() {
    auto colour = std::make_shared<ColorSettings>();
    colour->planetMaterial = std::make_shared<Material>("Planet");
    colour->biomeColorSettings.biomes.resize(1);
    return colour;
}

/// The settings of a planet with a continent layer, ridged mountains on it and a disabled
/// third layer: every way a layer can add.
std::shared_ptr<ShapeSettings> Layered() {
    auto shape = std::make_shared<ShapeSettings>();
    shape->planetRadius = 3;
    NoiseSettings::SimpleNoiseSettings continents;
    continents.numOfLayers = 4;
    continents.strength = 0.3f;
    // High enough to cut part of the noise down to a flat zero, so the ridges masked by this layer
    // vanish in some places and show in others.
    continents.minValue = 0.9f;
    NoiseSettings::RidgidNoiseSettings ridges;
    ridges.numOfLayers = 3;
    ridges.baseRoughness = 2.5f;
    ridges.center = {1, 2, 3};
    // The first flag switches a layer's own elevation on, the second multiplies the layer by the
    // value of the first one.
    shape->noiseLayers = {
        {true, false, Simple(continents)}, {true, true, Ridged(ridges)}, {false, false, Simple()}};
    return shape;
}

class PlanetTest : public ::testing::Test {
  protected:
    // Returns the planet before anything is built, so a test can still change its fields and then
    // call GeneratePlanet itself. The game object owns the component; the reference is only
    // borrowed.
    Planet& MakePlanet(std::shared_ptr<ShapeSettings> shape, int resolution = 10) {
        auto* planet = GameObject::Create("Planet")->AddComponent<Planet>();
        planet->shapeSettings = std::move(shape);
        planet->colorSettings = OneBiome();
        planet->resolution = resolution;
        return *planet;
    }

    // The pointers are borrowed from the filters and follow their order, one per face. A list
    // taken earlier stays usable after a rebuild only if that rebuild refills the same meshes.
    static std::vector<const Mesh*> Meshes(const Planet& planet) {
        std::vector<const Mesh*> meshes;
        for (const auto& filter : planet.meshFilters) {
            meshes.push_back(filter->mesh.get());
        }
        return meshes;
    }

    Engine engine;
};

TEST_F(PlanetTest, FacesHoldResolutionSquaredVerticesAndTwoTrianglesPerCell) {
    // 2 is the smallest grid that has a cell at all: 4 vertices and 1 × 1 × 6 = 6 indices per
    // face.
    for (const int r : {2, 3, 10, 37}) {
        Planet& planet = MakePlanet(std::make_shared<ShapeSettings>(), r);
        planet.GeneratePlanet();
        ASSERT_EQ(planet.meshFilters.size(), 6u);
        for (const Mesh* mesh : Meshes(planet)) {
            EXPECT_EQ(mesh->VertexCount(), static_cast<std::size_t>(r * r)) << "resolution " << r;
            // A side of r vertices has r - 1 cells, and two triangles take 6 indices: for r = 10
            // that is 9 × 9 × 6 = 486.
            EXPECT_EQ(mesh->Triangles().size(), static_cast<std::size_t>((r - 1) * (r - 1) * 6))
                << "resolution " << r;
            EXPECT_EQ(mesh->Normals().size(), mesh->VertexCount());
            EXPECT_EQ(mesh->UV().size(), mesh->VertexCount());
        }
    }
}

TEST_F(PlanetTest, NormalsAreTheAreaWeightedNormalsOfTheMeshesOwnTriangles) {
    Planet& planet = MakePlanet(Layered(), 17);
    planet.GeneratePlanet();
    for (const Mesh* built : Meshes(planet)) {
        // A copy, so that recalculating leaves the planet's own normals untouched for the
        // comparison.
        Mesh recomputed = *built;
        recomputed.RecalculateNormals();
        for (std::size_t i = 0; i < built->VertexCount(); ++i) {
            const Vector3 a = built->Normals()[i];
            const Vector3 b = recomputed.Normals()[i];
            // For unit vectors a dot product of 1 means the same direction. The tolerance allows
            // for the two calculations rounding differently.
            ASSERT_NEAR(Vector3::Dot(a, b), 1.0f, 1e-5f) << "vertex " << i << ": " << a << " " << b;
            // Outward, away from the planet's centre.
            ASSERT_GT(Vector3::Dot(a, built->Vertices()[i]), 0.0f) << "vertex " << i;
        }
    }
}

TEST_F(PlanetTest, FaceAxesAndTheTrianglesOfTheFirstCell) {
    ShapeGenerator shape;
    const TerrainFace up(shape, std::make_shared<Mesh>(), 4, Vector3::Up());
    // The axes span the face: axisA is up with its components rotated, and axisB is the cross
    // product of up and axisA, here (0, 1, 0) × (1, 0, 0) = (0, 0, -1).
    EXPECT_EQ(up.axisA, Vector3(1, 0, 0));
    EXPECT_EQ(up.axisB, Vector3(0, 0, -1));
    Planet& planet = MakePlanet(std::make_shared<ShapeSettings>(), 4);
    planet.GeneratePlanet();
    const auto& t = Meshes(planet)[0]->Triangles();
    // With 4 vertices to a row, the first cell has corners 0 and 1 in the first row and 4 and 5 in
    // the second. Both triangles share the diagonal from 0 to 5, and their index order fixes which
    // side faces outwards.
    EXPECT_EQ(std::vector<std::uint32_t>(t.begin(), t.begin() + 6),
              (std::vector<std::uint32_t>{0, 5, 4, 0, 1, 5}));
    // Each face's corners are the cube's corners pushed onto the sphere.
    for (std::size_t face = 0; face < 6; ++face) {
        // Without noise layers the surface is the unit sphere. A cube corner (±1, ±1, ±1) has
        // length √3, so normalizing leaves 1/√3, about 0.577, in each component.
        const Vector3 corner = Meshes(planet)[face]->Vertices()[0];
        EXPECT_NEAR(std::fabs(corner.x), 1 / std::sqrt(3.0f), 1e-6f) << "face " << face;
        EXPECT_NEAR(std::fabs(corner.y), 1 / std::sqrt(3.0f), 1e-6f) << "face " << face;
    }
}

TEST_F(PlanetTest, OneDefaultSimpleLayerKeepsEveryVertexBetweenRadiusOneAndTwo) {
    auto shape = std::make_shared<ShapeSettings>();
    shape->noiseLayers = {{true, false, Simple()}};
    Planet& planet = MakePlanet(shape, 24);
    planet.GeneratePlanet();
    const MinMax& range = planet.shapeGenerator.elevationMinMax;
    // A point lies at radius × (1 + elevation). With radius 1 and a single layer that adds between
    // 0 and 1, the result stays within 1 and 2.
    EXPECT_GE(range.Min(), 1.0f);
    EXPECT_LE(range.Max(), 2.0f);
    EXPECT_LT(range.Min(), range.Max());
    for (const Mesh* mesh : Meshes(planet)) {
        for (const Vector3 v : mesh->Vertices()) {
            // Magnitude works the length out again from rounded components, so it can miss the
            // recorded elevation by a little.
            ASSERT_GE(v.Magnitude(), range.Min() - 1e-5f);
            ASSERT_LE(v.Magnitude(), range.Max() + 1e-5f);
        }
    }
    // The range reaches the material as the first two components of one vector; the other two stay
    // zero.
    EXPECT_EQ(planet.colorSettings->planetMaterial->GetVector("_elevationMinMax"),
              (Material::Vector4{range.Min(), range.Max(), 0, 0}));
}

TEST_F(PlanetTest, EveryMaskShowsAndBuildsOnlyItsFace) {
    for (int mask = 0; mask <= 6; ++mask) {
        Planet& planet = MakePlanet(Layered(), 5);
        planet.faceRenderMask = static_cast<Planet::FaceRenderMask>(mask);
        planet.GeneratePlanet();
        for (int face = 0; face < 6; ++face) {
            // Mask 0 shows all six faces and mask n only face n - 1, so mask 3 shows face 2.
            const bool shown = mask == 0 || mask == face + 1;
            const MeshFilter& filter = *planet.meshFilters[static_cast<std::size_t>(face)].Get();
            EXPECT_EQ(filter.gameObject().ActiveSelf(), shown)
                << "mask " << mask << " face " << face;
            // A hidden face still has its object, name and parent, but its mesh stays empty. A
            // shown one has 5 × 5 = 25 vertices.
            EXPECT_EQ(filter.mesh->VertexCount(), shown ? 25u : 0u)
                << "mask " << mask << " face " << face;
            EXPECT_EQ(filter.gameObject().Name(), "mesh");
            EXPECT_EQ(filter.transform().Parent(), &planet.transform());
        }
    }
}

TEST_F(PlanetTest, RebuildsReuseTheFaceObjectsAndAShapeOnlyRebuildKeepsTheBiomeCoordinates) {
    Planet& planet = MakePlanet(Layered(), 6);
    planet.GeneratePlanet();
    // A copy of the list, so the comparison further down notices filters that were replaced.
    const auto filters = planet.meshFilters;
    auto& biome = planet.colorSettings->biomeColorSettings;
    // A second biome starting halfway up gives the coordinates something to depend on besides a
    // single biome.
    biome.biomes.resize(2);
    biome.biomes[1].startHeight = 0.5f;
    // Must be on before the update handlers are called; the end of this test shows the shape
    // handler leaving the mesh alone without it.
    planet.autoUpdate = true;
    planet.OnColorSettingsUpdated();
    // Copied before the shape changes, since a reference would only compare the rebuilt mesh with
    // itself.
    const std::vector<Vector2> uv = Meshes(planet)[2]->UV();
    planet.shapeSettings->planetRadius = 5;
    planet.OnShapeSettingsUpdated();
    EXPECT_EQ(planet.meshFilters, filters);
    EXPECT_EQ(planet.transform().ChildCount(), 6);
    EXPECT_GT(Meshes(planet)[2]->Vertices()[0].Magnitude(), 4.9f);
    ASSERT_EQ(Meshes(planet)[2]->UV().size(), uv.size());
    for (std::size_t i = 0; i < uv.size(); ++i) {
        EXPECT_EQ(Meshes(planet)[2]->UV()[i], uv[i]) << "vertex " << i;
    }
    planet.autoUpdate = false;
    planet.shapeSettings->planetRadius = 9;
    planet.OnShapeSettingsUpdated();
    // Radius 9 would have carried this vertex beyond 8, so a smaller distance shows the surface of
    // radius 5 is still in place.
    EXPECT_LT(Meshes(planet)[2]->Vertices()[0].Magnitude(), 8.0f) << "rebuilt without autoUpdate";
}

TEST_F(PlanetTest, RebuildsInPlaceMatchAFreshBuildEvenAfterTheMeshWasChangedInBetween) {
    Planet& planet = MakePlanet(Layered(), 12);
    planet.GeneratePlanet();
    // Taken once and never refreshed: the steps below compare through these same pointers, which
    // works because rebuilds fill the existing meshes.
    std::vector<const Mesh*> meshes = Meshes(planet);
    // Builds a second planet from a copy of the current settings and demands exact equality, so
    // anything left over from an earlier build of the first planet shows up as a difference.
    const auto expectFresh = [&](const char* step) {
        Planet& fresh =
            MakePlanet(std::make_shared<ShapeSettings>(*planet.shapeSettings), planet.resolution);
        fresh.GeneratePlanet();
        for (std::size_t face = 0; face < 6; ++face) {
            const Mesh& built = *meshes[face];
            const Mesh& expected = *Meshes(fresh)[face];
            EXPECT_EQ(built.Vertices(), expected.Vertices()) << step << ", face " << face;
            EXPECT_EQ(built.Normals(), expected.Normals()) << step << ", face " << face;
            EXPECT_EQ(built.UV(), expected.UV()) << step << ", face " << face;
            EXPECT_EQ(built.Triangles(), expected.Triangles()) << step << ", face " << face;
        }
    };
    planet.shapeSettings->planetRadius = 4;
    planet.GeneratePlanet();
    expectFresh("the same grid rebuilt");
    auto& changed = *planet.meshFilters[2]->mesh;
    // The vertex count still fits the grid after this, so a rebuild that judged by that count
    // alone would keep the single triangle and the missing coordinates.
    changed.SetTriangles({0, 1, 2});
    changed.SetUV({});
    planet.GeneratePlanet();
    expectFresh("a mesh changed by someone else");
    planet.shapeSettings->planetRadius = 5;
    planet.autoUpdate = true;
    // The shape-only rebuild leaves the texture coordinates as they were; the whole build after it
    // has to bring all the arrays back into step.
    planet.OnShapeSettingsUpdated();
    planet.GeneratePlanet();
    expectFresh("a shape-only rebuild, then a whole one");
    // Going from 12 to 7 shrinks a face from 144 to 49 vertices, so all arrays must shrink and the
    // triangles be indexed anew.
    planet.resolution = 7;
    planet.GeneratePlanet();
    expectFresh("another resolution");
}

/// Layered() with masked ridges strong enough to overflow: inf times a mask of 0 is NaN, so
/// where the continents are flat the surface is NaN too, and a build must not skip the layer.
std::shared_ptr<ShapeSettings> Overflowing() {
    auto shape = Layered();
    // The strength itself is still finite, as a float reaches about 3.4e38, but multiplying it by
    // a ridge value above roughly 1.13 gives infinity.
    shape->noiseLayers[1].noiseSettings.ridgidNoiseSettings.strength = 3e38f;
    return shape;
}

TEST_F(PlanetTest, BuildsOnAnyNumberOfThreadsMatchThePointByPointShapeBitForBit) {
    // Bands of rows that do not divide the face, and whole faces built in several batches.
    constexpr int r = 71;
    // The list holds the functions rather than their results, so each planet and generator below
    // starts from settings of its own.
    for (const auto& makeShape : {Layered, Overflowing}) {
        std::vector<std::vector<Vector3>> results;
        // 71 is prime, so three threads cannot share the rows evenly.
        for (const int threads : {1, 3, 0}) {
            Planet& planet = MakePlanet(makeShape(), r);
            planet.buildThreads = threads;
            planet.GeneratePlanet();
            std::vector<Vector3> all;
            for (const Mesh* mesh : Meshes(planet)) {
                all.insert(all.end(), mesh->Vertices().begin(), mesh->Vertices().end());
            }
            results.push_back(all);
        }
        // A fourth result, built face by face without a planet, puts ConstructMesh itself under
        // the same comparison.
        ShapeGenerator whole;
        whole.UpdateSettings(*makeShape());
        std::vector<Vector3> faces;
        for (const Vector3 up : Planet::kDirections) {
            TerrainFace face(whole, std::make_shared<Mesh>(), r, up);
            face.ConstructMesh();
            faces.insert(faces.end(), face.mesh->Vertices().begin(), face.mesh->Vertices().end());
        }
        results.push_back(faces);
        ShapeGenerator reference;
        reference.UpdateSettings(*makeShape());
        // Runs on across all six faces, so the loops must visit faces, rows and columns in the
        // order the vertices were appended: kDirections outside, then y, then x.
        std::size_t v = 0;
        int flat = 0;  // vertices where the first layer masks everything else away
        for (const Vector3 up : Planet::kDirections) {
            const TerrainFace face(reference, std::make_shared<Mesh>(), r, up);
            for (int y = 0; y < r; ++y) {
                for (int x = 0; x < r; ++x, ++v) {
                    const Vector3 p = face.PointOnUnitSphere(x, y);
                    // Adds 1 where the first layer is exactly zero, which is where the mask
                    // multiplies the ridges by 0.
                    flat += reference.noiseFilters[0]->Evaluate(p) == 0.0f;
                    const Vector3 expected = reference.CalculatePointOnPlanet(p);
                    for (const auto& result : results) {
                        ASSERT_EQ(Bits(result[v]), Bits(expected))
                            << "vertex " << v << ": " << result[v] << " against " << expected;
                    }
                }
            }
        }
        // Of the 6 × 71 × 71 = 30246 vertices, both kinds must be well represented, or the bitwise
        // comparison would pass without having exercised one of the two cases.
        EXPECT_GT(flat, 100) << "too few masked vertices to show anything";
        EXPECT_LT(flat, static_cast<int>(v) - 100) << "too few unmasked vertices";
    }
}

TEST_F(PlanetTest, ADisabledFirstLayerStillMasksTheLayersThatUseIt) {
    auto shape = std::make_shared<ShapeSettings>();
    NoiseSettings::SimpleNoiseSettings mask;
    mask.strength = 2;
    NoiseSettings::SimpleNoiseSettings hills;
    hills.baseRoughness = 3;
    // The first layer is off and so adds no height of its own, yet the second still asks for its
    // value as a mask.
    shape->noiseLayers = {{false, false, Simple(mask)}, {true, true, Simple(hills)}};
    ShapeGenerator generator;
    generator.UpdateSettings(*shape);
    const SimpleNoiseFilter first(mask);
    const SimpleNoiseFilter second(hills);
    // All three have length 1, for example 0.36 + 0.64 = 1, so scaling one by the elevation gives
    // the surface point.
    for (const Vector3 p : {Vector3{1, 0, 0}, Vector3{0.6f, 0.8f, 0}, Vector3{0, -0.28f, 0.96f}}) {
        const float elevation = 1 + second.Evaluate(p) * first.Evaluate(p);
        EXPECT_EQ(generator.CalculatePointOnPlanet(p), p * elevation) << p;
    }
    // Without the mask the same hills count in full, which shows that the factor above came from
    // the first layer.
    shape->noiseLayers[1].useFirstLayerAsMask = false;
    generator.UpdateSettings(*shape);
    const Vector3 p{0.6f, 0.8f, 0};
    EXPECT_EQ(generator.CalculatePointOnPlanet(p), p * (1 + second.Evaluate(p)));
}

TEST_F(PlanetTest, ARidgedLayerWithoutWeightMultiplierGivesOnlyItsFirstOctave) {
    NoiseSettings::RidgidNoiseSettings many;
    many.numOfLayers = 6;
    // Each further octave is weighted by the one before it times this multiplier, so 0 silences
    // all but the first, and six octaves must equal one exactly.
    many.weightMultiplier = 0;
    NoiseSettings::RidgidNoiseSettings one = many;
    one.numOfLayers = 1;
    NoiseSettings::RidgidNoiseSettings weighted = many;
    weighted.weightMultiplier = 0.8f;
    const RidgidNoiseFilter manyFilter(many), oneFilter(one), weightedFilter(weighted);
    for (const Vector3 p : {Vector3{0.3f, 0.1f, -0.9f}, Vector3{-0.5f, 0.5f, 0.7f}}) {
        EXPECT_EQ(manyFilter.Evaluate(p), oneFilter.Evaluate(p)) << p;
        // With a multiplier above zero the later octaves do contribute, and here they raise the
        // result.
        EXPECT_GT(weightedFilter.Evaluate(p), oneFilter.Evaluate(p)) << p;
    }
}

TEST_F(PlanetTest, AMinValueAboveTheLayersReachLeavesTheSphereAtItsRadius) {
    auto shape = std::make_shared<ShapeSettings>();
    shape->planetRadius = 4;
    NoiseSettings::SimpleNoiseSettings high;
    high.numOfLayers = 3;
    high.minValue = 2;  // three octaves reach at most 1.75
    NoiseSettings::RidgidNoiseSettings ridge;
    ridge.minValue = 1.5f;
    shape->noiseLayers = {{true, false, Simple(high)}, {true, false, Ridged(ridge)}};
    Planet& planet = MakePlanet(shape, 12);
    planet.GeneratePlanet();
    for (const Mesh* mesh : Meshes(planet)) {
        for (const Vector3 v : mesh->Vertices()) {
            ASSERT_NEAR(v.Magnitude(), 4.0f, 1e-5f) << v;
        }
    }
    // Exact, unlike the vertex lengths above: both layers are clamped to 0, and 4 × (1 + 0) is 4
    // without rounding.
    EXPECT_EQ(planet.shapeGenerator.elevationMinMax.Min(), 4.0f);
    EXPECT_EQ(planet.shapeGenerator.elevationMinMax.Max(), 4.0f);
}

TEST_F(PlanetTest, MinMaxStartsEmptyAndTheFirstValueSetsBothEnds) {
    MinMax range;
    // The empty range is upside down, with its minimum above its maximum, so the first value
    // replaces both ends. The upper end starts at -max because numeric_limits<float>::min() is the
    // smallest positive normal value.
    EXPECT_EQ(range.Min(), std::numeric_limits<float>::max());
    EXPECT_EQ(range.Max(), -std::numeric_limits<float>::max());
    range.AddValue(2.5f);
    EXPECT_EQ(range.Min(), 2.5f);
    EXPECT_EQ(range.Max(), 2.5f);
    // -1 moves only the lower end and 7 only the upper one.
    range.AddValue(-1);
    range.AddValue(7);
    EXPECT_EQ(range.Min(), -1.0f);
    EXPECT_EQ(range.Max(), 7.0f);
}

TEST_F(PlanetTest, StartMovesTheFirstSimpleCentreAndBuilds) {
    // A fixed seed makes the random centre the same on each run, so the check that x is not 0
    // cannot fail by chance.
    Random::InitState(5);
    auto shape = Layered();
    // The layer now filters with its ridged settings, and the test shows that the simple centre is
    // still the one that moves.
    shape->noiseLayers[0].noiseSettings.filterType = NoiseSettings::FilterType::Ridgid;
    Planet& planet = MakePlanet(shape, 4);
    // Nothing here calls GeneratePlanet: the first frame starts the component, which shifts the
    // centre in the shared settings and then builds the 4 × 4 = 16 vertices checked below.
    engine.AdvanceTo(1.0 / 60);
    const Vector3 center = shape->noiseLayers[0].noiseSettings.simpleNoiseSettings.center;
    EXPECT_GE(center.x, 0.0f);
    EXPECT_LE(center.x, 40.0f);
    EXPECT_NE(center.x, 0.0f);
    EXPECT_EQ(center.y, 0.0f);
    EXPECT_EQ(center.z, 0.0f);
    EXPECT_EQ(shape->noiseLayers[0].noiseSettings.ridgidNoiseSettings.center, Vector3::Zero());
    EXPECT_EQ(Meshes(planet)[0]->VertexCount(), 16u);
}

}  // namespace
}  // namespace aero::test
