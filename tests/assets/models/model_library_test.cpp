/*
 * Checks the low-poly models by name, the geometry helpers that build them and the software
 * preview that draws them. The library tests ask ModelLibrary::Find for a mesh and read its
 * vertices, normals, colours and triangle indices, which run in threes. They cover triangle
 * budgets, closed and outward-facing surfaces, and hues that keep player planes apart from
 * enemies. The MeshBuilder and ModelPreview tests work on small shapes or rendered pixels instead.
 * The planes test reads data/planes.json below AERO_SOURCE_DIR, so that macro has to name the
 * source tree.
 */
#include "assets/models/model_library.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <tuple>

#include "assets/models/mesh_builder.h"
#include "assets/models/model_preview.h"
#include "assets/models/plane_meshes.h"
#include "engine/render/mesh.h"
#include "scenes/templates/enemy_templates.h"
#include "scenes/templates/projectile_templates.h"

namespace aero::test {
namespace {

// The limit is inclusive: a mesh with exactly maxTriangles passes.
struct Budget {
    const char* name;
    std::size_t maxTriangles;
};

// Fighter and boss appear here for the body alone; the test below holds body plus propeller to the
// same 300 and 600, which is the tighter check.
std::vector<Budget> Budgets() {
    std::vector<Budget> budgets = {
        {EnemyTemplates::kFighterModel, 300},
        {EnemyTemplates::kBossModel, 600},
        {EnemyTemplates::kCoinModel, 120},
        {EnemyTemplates::kHeartModel, 120},
        {"Gem", 120},
        {ProjectileTemplates::kPlayerBulletModel, 24},
        {ProjectileTemplates::kEnemyBulletModel, 24},
        {ProjectileTemplates::kPlayerMissileModel, 80},
        {ProjectileTemplates::kEnemyMissileModel, 80},
        {EnemyTemplates::kLauncherBaseModel, 300},
        {EnemyTemplates::kLauncherTurretModel, 300},
        {"world_ocean", 5000},
        {"island_round", 600},
        {"island_long", 600},
        {"island_twin", 600},
        {"island_rocky", 600},
        {"cloud_puff", 200},
        {"cloud_bank", 200},
        {"danger_cloud", 200},
        {"LockOnReticle", 400},
        {"RadarPulseRing", 400},
    };
    return budgets;
}

// Three indices make a triangle, so 36 indices count as 12. An unknown name gives 0 instead of a
// null dereference, which the callers' greater-than-zero or null checks then report.
std::size_t TriangleCount(std::string_view name) {
    const Mesh* mesh = ModelLibrary::Find(name);
    return mesh ? mesh->Triangles().size() / 3 : 0;
}

TEST(ModelLibrary, EveryModelNameTheTemplatesUseResolvesWithinItsBudget) {
    for (const Budget& b : Budgets()) {
        const Mesh* mesh = ModelLibrary::Find(b.name);
        ASSERT_NE(mesh, nullptr) << b.name;
        EXPECT_EQ(mesh->Name(), b.name);
        EXPECT_GT(TriangleCount(b.name), 0u) << b.name;
        EXPECT_LE(TriangleCount(b.name), b.maxTriangles) << b.name;
    }
    // A plane (or enemy) is drawn as body plus propeller; the budget covers both.
    std::vector<std::tuple<std::string, std::size_t>> planes = {
        {EnemyTemplates::kFighterModel, 300}, {EnemyTemplates::kBossModel, 600}};
    // The names are copied into strings because the propeller's name is made by appending a suffix
    // to them. Each player plane gets 400 triangles for both parts together.
    for (std::string_view model : PlaneMeshes::ModelNames()) {
        planes.emplace_back(std::string(model), 400);
    }
    for (const auto& [model, budget] : planes) {
        std::string propeller = model + std::string(ModelLibrary::kPropellerSuffix);
        ASSERT_NE(ModelLibrary::Find(model), nullptr) << model;
        ASSERT_NE(ModelLibrary::Find(propeller), nullptr) << propeller;
        EXPECT_LE(TriangleCount(model) + TriangleCount(propeller), budget) << model;
    }
    EXPECT_EQ(ModelLibrary::Find("no_such_model"), nullptr);
    // A path below a model's name must not fall back to the part before the slash.
    EXPECT_EQ(ModelLibrary::Find("plane_kestrel/Body"), nullptr);
}

// Scans the file as plain text for "model" keys, which is enough as long as each key is followed
// by a colon and a quoted name.
TEST(ModelLibrary, CoversEveryPlaneOfThePlanesFile) {
    std::ifstream file(std::filesystem::path(AERO_SOURCE_DIR) / "data" / "planes.json");
    ASSERT_TRUE(file.good());
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t found = 0;
    for (std::size_t at = text.find("\"model\""); at != std::string::npos;
         at = text.find("\"model\"", at + 1)) {
        // Steps from the key to its colon, then to the quote that opens the value. For "model":
        // "abc" found at 0, the colon is at 7 and the opening quote at 9, so open is 10; the
        // closing quote at 13 gives a length of 3.
        std::size_t open = text.find('"', text.find(':', at)) + 1;
        std::string model = text.substr(open, text.find('"', open) - open);
        EXPECT_NE(ModelLibrary::Find(model), nullptr) << model;
        ++found;
    }
    // Without this count, a scan that matched nothing would pass, since the loop would check no
    // names.
    EXPECT_EQ(found, PlaneMeshes::ModelNames().size());
}

// Equal pointers show that all callers were handed the same mesh. Each thread writes only its own
// slot of a vector sized beforehand, so the slots need no lock, and they are read after the joins.
TEST(ModelLibrary, BuildsOnceWhenManyThreadsAskAtOnce) {
    std::vector<const Mesh*> seen(4);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // The index is captured by value because the loop goes on changing it while the threads
        // run.
        threads.emplace_back([&seen, i] { seen[i] = ModelLibrary::Find("Coin"); });
    }
    for (std::thread& t : threads) {
        t.join();
    }
    for (const Mesh* m : seen) {
        EXPECT_EQ(m, seen[0]);
        EXPECT_NE(m, nullptr);
    }
}

// Positions welded on a fine grid: geodesic edges shared by two faces differ in the last bits.
using Key = std::tuple<long, long, long>;
// With a cell of 0.00002, x values 0.5 and 0.500004 both round to 25000 and so count as one
// corner. The cell must be above zero.
Key Weld(Vector3 p, float cell) {
    return {std::lround(p.x / cell), std::lround(p.y / cell), std::lround(p.z / cell)};
}

TEST(ModelLibrary, MeshesAreClosedOutwardFacingAndFlatShaded) {
    for (const std::string& name : ModelLibrary::ModelNames()) {
        SCOPED_TRACE(name);
        const Mesh& mesh = *ModelLibrary::Find(name);
        const auto& v = mesh.Vertices();
        const auto& n = mesh.Normals();
        const auto& tris = mesh.Triangles();
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh.Colors().size(), v.size());
        // The largest absolute coordinate sets the scale for the tolerances below, so small and
        // large models are judged alike.
        float extent = 0.f;
        for (Vector3 p : v) {
            extent = std::max({extent, std::abs(p.x), std::abs(p.y), std::abs(p.z)});
        }
        const float cell = extent * 2e-5f;
        std::map<std::pair<Key, Key>, int> directed;
        double volume = 0.0;
        int degenerate = 0, misnormal = 0;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            Vector3 a = v[tris[i]], b = v[tris[i + 1]], c = v[tris[i + 2]];
            Vector3 face = Vector3::Cross(b - a, c - a);
            // The cross product's length is twice the triangle's area and grows with the square of
            // the model's size, hence extent twice.
            if (face.Magnitude() < 1e-7f * extent * extent) {
                ++degenerate;
            }
            for (int k = 0; k < 3; ++k) {
                // All three corners must carry the face's own normal, to within about 2.6 degrees.
                // Faces meeting at a sharper angle therefore cannot share a vertex, which is what
                // makes the shading flat.
                Vector3 normal = n[tris[i + static_cast<std::size_t>(k)]];
                if (std::abs(normal.Magnitude() - 1.f) > 1e-4f ||
                    Vector3::Dot(normal, face.Normalized()) < 0.999f) {
                    ++misnormal;
                }
            }
            // Signed volume of the tetrahedron between the origin and this face. Over a closed
            // mesh the parts outside the surface cancel, so the sum is the enclosed volume,
            // negative if the winding is inside out.
            volume += Vector3::Dot(a, Vector3::Cross(b, c)) / 6.0;
            Key ka = Weld(a, cell), kb = Weld(b, cell), kc = Weld(c, cell);
            // Edges are counted with their direction: a neighbour wound the same way walks the
            // shared edge from b to a.
            ++directed[{ka, kb}];
            ++directed[{kb, kc}];
            ++directed[{kc, ka}];
        }
        EXPECT_EQ(degenerate, 0);
        EXPECT_EQ(misnormal, 0) << "normals must be unit and follow the winding";
        // Closed and consistently wound: every edge is walked as often one way as the other.
        int unmatched = 0;
        // Counts above one are fine if both directions agree, as where two solids touch along an
        // edge. A hole leaves an edge with no reverse.
        for (const auto& [edge, count] : directed) {
            auto reverse = directed.find({edge.second, edge.first});
            if (reverse == directed.end() || reverse->second != count) {
                ++unmatched;
            }
        }
        // Scenery lies on the sea like a decal: open underneath by design.
        if (name.starts_with("scenery_patch_")) {
            // Skips only the closure and volume checks; the degenerate and normal checks above
            // have already run for these patches.
            continue;
        }
        EXPECT_EQ(unmatched, 0);
        EXPECT_GT(volume, 0.0) << "clockwise-from-outside winding encloses a positive volume";
    }
}

// Hue in degrees of the colour covering most area, saturated colours only.
float DominantHue(const Mesh& mesh) {
    std::map<int, double> bins;
    const auto& v = mesh.Vertices();
    const auto& tris = mesh.Triangles();
    for (std::size_t i = 0; i < tris.size(); i += 3) {
        // The first corner's colour stands for the whole triangle.
        Color c = mesh.Colors()[tris[i]];
        float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
        // Greys, whites and near-greys have no useful hue. Black needs the second test: its spread
        // of 0 is not below 0, and it would go on to divide by zero.
        if (hi - lo < 0.25f * hi || hi <= 0.f) {
            continue;
        }
        float d = hi - lo, h;
        if (hi == c.r) {
            // Adding 6 before the remainder keeps reds that lean to blue positive: (1, 0, 0.2)
            // gives 5.8, or 348 degrees, instead of -12.
            h = 60.f * std::fmod((c.g - c.b) / d + 6.f, 6.f);
        } else if (hi == c.g) {
            h = 60.f * ((c.b - c.r) / d + 2.f);
        } else {
            h = 60.f * ((c.r - c.g) / d + 4.f);
        }
        double area =
            Vector3::Cross(v[tris[i + 1]] - v[tris[i]], v[tris[i + 2]] - v[tris[i]]).Magnitude();
        // Bins are 10 degrees wide, so 348 falls in bin 34. The weight is twice the area times the
        // colour's spread; the factor of two does not change which bin wins.
        bins[static_cast<int>(h / 10.f)] += area * (hi - lo);
    }
    auto best = std::max_element(bins.begin(), bins.end(),
                                 [](auto& a, auto& b) { return a.second < b.second; });
    // Returns the middle of the winning bin, 345 for bin 34, or -1000 if every triangle was
    // skipped.
    return best == bins.end() ? -1000.f : static_cast<float>(best->first) * 10.f + 5.f;
}

// Takes the shorter way round the circle: 350 and 10 differ by 340 one way and 20 the other, so
// the result is 20.
float HueDistance(float a, float b) {
    float d = std::fmod(std::abs(a - b), 360.f);
    return std::min(d, 360.f - d);
}

TEST(ModelLibrary, PlayerPlanesReadApartFromEnemiesAndFromEachOther) {
    float enemy = DominantHue(*ModelLibrary::Find(EnemyTemplates::kFighterModel));
    float boss = DominantHue(*ModelLibrary::Find(EnemyTemplates::kBossModel));
    // Bin middles of 345, 355, 5 and 15 pass, so the dominant hue may lie from 340 round to 20
    // degrees.
    EXPECT_LT(HueDistance(enemy, 0.f), 25.f) << "enemies are dark red: " << enemy;
    EXPECT_LT(HueDistance(boss, 0.f), 25.f) << "boss hue " << boss;
    std::set<std::tuple<float, float, float>> primaries;
    for (std::string_view model : PlaneMeshes::ModelNames()) {
        float hue = DominantHue(*ModelLibrary::Find(model));
        // Bin middles differ by multiples of 10, so passing takes a gap of at least 30 degrees.
        EXPECT_GT(HueDistance(hue, enemy), 25.f) << model << " hue " << hue;
        Color p = PlaneMeshes::PrimaryColor(model);
        EXPECT_GT(std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}), 0.5f)
            << model << " is not bold";
        // Tuples give the set an ordering, and identical colours collapse into one entry, which
        // the size check below notices.
        primaries.insert({p.r, p.g, p.b});
    }
    EXPECT_EQ(primaries.size(), PlaneMeshes::ModelNames().size()) << "one scheme per plane";
}

TEST(MeshBuilder, TriangulatesConcaveOutlinesOfEitherWinding) {
    // An L of area 3, a 2 by 1 foot with a unit square on top. Six corners must give four
    // triangles, or 12 indices.
    std::vector<Vector2> ell = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (bool reversed : {false, true}) {
        std::vector<Vector2> outline = ell;
        if (reversed) {
            std::reverse(outline.begin(), outline.end());
        }
        std::vector<std::size_t> tris = detail::TriangulatePolygon(outline);
        ASSERT_EQ(tris.size(), 12u) << "reversed " << reversed;
        float area = 0.f;
        for (std::size_t i = 0; i < tris.size(); i += 3) {
            float a2 =
                detail::SignedArea2({outline[tris[i]], outline[tris[i + 1]], outline[tris[i + 2]]});
            // Every triangle must come out with positive area whichever way the outline runs. With
            // that, a total of 3 rules out overlaps and gaps that would change the covered area.
            EXPECT_GT(a2, 0.f) << "reversed " << reversed;
            area += a2 * 0.5f;
        }
        EXPECT_NEAR(area, 3.f, 1e-5f) << "reversed " << reversed;
    }
    EXPECT_THROW(detail::TriangulatePolygon({{0, 0}, {1, 0}}), std::invalid_argument);
}

TEST(MeshBuilder, MirroredPlacementKeepsFrontFacesOutside) {
    MeshBuilder box;
    box.AddBox({0.5f, 0.f, 0.f}, {1.f, 1.f, 1.f}, Color::White());
    MeshBuilder mirrored;
    MeshPlacement flip;
    // Negating one axis turns triangles inside out, so Merge has to reverse their winding to keep
    // the fronts outside.
    flip.scale = {-1.f, 1.f, 1.f};
    mirrored.Merge(box, flip);
    for (const auto& t : mirrored.Triangles()) {
        // The unit box centred at x 0.5 lands at -0.5. Measured from that centre, each face's
        // centroid points outward because a box is convex.
        Vector3 centroid = (t.a + t.b + t.c) / 3.f - Vector3(-0.5f, 0.f, 0.f);
        EXPECT_GT(Vector3::Dot(Vector3::Cross(t.b - t.a, t.c - t.a), centroid), 0.f);
    }
}

TEST(ModelPreview, DrawsModelsFittedToTheImageWithTheirOwnColours) {
    // Set this variable to an existing directory to draw every model and write the pictures there;
    // unset, a few samples are checked and no files are written.
    const char* outDir = std::getenv("AERO_MODEL_PREVIEW_DIR");
    std::vector<std::string> names = {"plane_kestrel", EnemyTemplates::kBossModel, "Coin",
                                      "island_round", "cloud_puff"};
    if (outDir) {
        names = ModelLibrary::ModelNames();
    }
    for (const std::string& name : names) {
        ModelPreview preview(160, 120);
        preview.Render(*ModelLibrary::Find(name));
        EXPECT_GT(preview.Coverage(), 0.01) << name;
        EXPECT_LT(preview.Coverage(), 0.9) << name;
        // The corner must keep the background colour, so the fitted model leaves it free.
        EXPECT_EQ(preview.PixelAt(0, 0), Color(0.55f, 0.75f, 0.95f)) << name << ": corner";
        if (outDir) {
            std::string file = name;
            // A slash in a model's name would otherwise be taken as a directory in the output
            // path.
            std::replace(file.begin(), file.end(), '/', '_');
            EXPECT_TRUE(preview.WritePpm(std::string(outDir) + "/" + file + ".ppm"));
        }
    }
    // A gold coin shows gold: red and green high, blue low, somewhere.
    ModelPreview coin(64, 64);
    coin.Render(*ModelLibrary::Find("Coin"));
    bool gold = false;
    for (int y = 0; y < 64 && !gold; ++y) {
        for (int x = 0; x < 64 && !gold; ++x) {
            Color c = coin.PixelAt(x, y);
            gold = c.r > 0.6f && c.g > 0.45f && c.b < 0.35f;
        }
    }
    EXPECT_TRUE(gold);
    EXPECT_THROW(ModelPreview(0, 10), std::invalid_argument);
}

}  // namespace
}  // namespace aero::test
