/*
 * Checks mesh data and texture storage. A mesh ties its attributes and triangle indices to its
 * vertex count, and the tests show that setters and swaps reject lists that do not fit by throwing
 * std::invalid_argument. They also cover handing vectors back for re-use, the version number that
 * rises with changes, and the computed normals. The texture test covers rounding, clamping and
 * pixel order.
 */
#include "engine/render/mesh.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/render/texture2d.h"

namespace aero::test {
namespace {

TEST(Mesh, NormalsFaceTheViewerThatSeesTheWindingClockwise) {
    Mesh quad("quad");
    // A unit quad in the z = 0 plane, wound clockwise as seen from -z (in front, looking +z).
    quad.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
    quad.SetTriangles({0, 1, 2, 0, 2, 3});
    // For the first triangle the normal is (v1 - v0) x (v2 - v0) = (0, 1, 0) x (1, 1, 0) = (0, 0,
    // -1), towards the viewer.
    quad.RecalculateNormals();
    ASSERT_EQ(quad.Normals().size(), 4u);
    for (const Vector3& n : quad.Normals()) {
        EXPECT_NEAR(n.z, -1.0f, 1e-6f) << n;
    }

    // A vertex shared by two faces at a right angle gets their normalized average.
    Mesh corner("corner");
    corner.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 1}});
    // The faces have normals (0, 0, -1) and (-1, 0, 0) and meet at vertex 0. Their sum (-1, 0, -1)
    // has length sqrt(2), so x and z both become -h. The faces are equal in area, so weighting by
    // area would give the same result.
    corner.SetTriangles({0, 1, 2, 0, 3, 1});
    corner.RecalculateNormals();
    float h = 1.0f / std::sqrt(2.0f);
    EXPECT_NEAR(corner.Normals()[0].x, -h, 1e-6f);
    EXPECT_NEAR(corner.Normals()[0].z, -h, 1e-6f);
}

TEST(Mesh, RefusesTrianglesAndAttributesThatDoNotFit) {
    Mesh mesh("m");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // The first list is not a multiple of three; the second uses index 3 where only 0 to 2 exist.
    // The single colour fails because there are three vertices.
    EXPECT_THROW(mesh.SetTriangles({0, 1}), std::invalid_argument);
    EXPECT_THROW(mesh.SetTriangles({0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(mesh.SetColors({Color::White()}), std::invalid_argument);
    mesh.SetTriangles({0, 1, 2});
    EXPECT_THROW(mesh.SetVertices({{0, 0, 0}}), std::invalid_argument) << "triangles would dangle";
    // Clear drops the triangles too, which is why the same single vertex is accepted afterwards.
    mesh.Clear();
    EXPECT_NO_THROW(mesh.SetVertices({{0, 0, 0}}));
}

TEST(Mesh, ClearIntoHandsTheAttributesBackAndAssignedTrianglesAreChecked) {
    Mesh mesh("m");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}});
    mesh.SetColors({Color::White(), Color::White(), Color::White()});
    mesh.SetTriangles({0, 1, 2});
    const std::uint64_t version = mesh.Version();
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    // Vertices, normals and UVs come back through the arguments; the colours have no argument and
    // are simply dropped.
    mesh.ClearInto(vertices, normals, uv);
    EXPECT_EQ(vertices, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(normals.size(), 3u);
    EXPECT_EQ(uv, (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}}));
    EXPECT_EQ(mesh.VertexCount(), 0u);
    EXPECT_TRUE(mesh.Normals().empty() && mesh.UV().empty() && mesh.Colors().empty());
    EXPECT_TRUE(mesh.Triangles().empty());
    EXPECT_GT(mesh.Version(), version);

    // Three vertices have to be in place again before the triangles, since indices are checked
    // against the vertex count.
    mesh.SetVertices(std::move(vertices));
    const std::vector<std::uint32_t> kept = {0, 1, 2, 2, 1, 0};
    mesh.AssignTriangles(kept);
    EXPECT_EQ(mesh.Triangles(), kept);
    for (const auto& bad :
         {std::vector<std::uint32_t>{0, 1}, std::vector<std::uint32_t>{0, 3, 1}}) {
        EXPECT_THROW(mesh.AssignTriangles(bad), std::invalid_argument) << bad.size();
        EXPECT_EQ(mesh.Triangles(), kept) << "a refused list changes nothing";
    }
}

TEST(Mesh, SwapVerticesTradesStorageOfTheSameCountAndKeepsTheRest) {
    Mesh mesh("m");
    mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    mesh.SetUV({{0, 0}, {1, 0}, {0, 1}});
    mesh.SetTriangles({0, 1, 2});
    std::vector<Vector3> vertices = {{0, 0, 2}, {2, 0, 2}, {0, 2, 2}};
    std::vector<Vector3> normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    const std::uint64_t version = mesh.Version();
    // Positions and normals trade places with the caller's vectors, so a caller can fill one set
    // while the mesh holds the other. Triangles and UVs stay valid because the count does not
    // change.
    mesh.SwapVertices(vertices, normals);
    EXPECT_EQ(mesh.Vertices(), (std::vector<Vector3>{{0, 0, 2}, {2, 0, 2}, {0, 2, 2}}));
    EXPECT_EQ(mesh.Normals().size(), 3u);
    EXPECT_EQ(vertices, (std::vector<Vector3>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_TRUE(normals.empty()) << "the mesh had no normals to hand back";
    EXPECT_EQ(mesh.Triangles(), (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_EQ(mesh.UV().size(), 3u);
    EXPECT_GT(mesh.Version(), version);

    struct Case {
        std::size_t vertices, normals;
    };
    // The first two cases have the wrong number of vertices; the third has the right number but
    // only two normals. Both vectors must be checked before either is swapped, or a refusal would
    // leave the mesh half changed.
    for (const Case c : {Case{2, 0}, Case{4, 4}, Case{3, 2}}) {
        std::vector<Vector3> v(c.vertices), n(c.normals);
        EXPECT_THROW(mesh.SwapVertices(v, n), std::invalid_argument)
            << c.vertices << " vertices, " << c.normals << " normals";
        EXPECT_EQ(v.size(), c.vertices);
        EXPECT_EQ(mesh.Vertices()[1], (Vector3{2, 0, 2})) << "a refused swap changes nothing";
        EXPECT_EQ(mesh.Normals().size(), 3u);
    }

    std::vector<Vector2> uv = {{1, 1}, {1, 1}, {1, 1}};
    mesh.SwapUV(uv);
    EXPECT_EQ(mesh.UV(), (std::vector<Vector2>{{1, 1}, {1, 1}, {1, 1}}));
    EXPECT_EQ(uv, (std::vector<Vector2>{{0, 0}, {1, 0}, {0, 1}}));
    std::vector<Vector2> short_(2);
    EXPECT_THROW(mesh.SwapUV(short_), std::invalid_argument);
    EXPECT_EQ(mesh.UV().size(), 3u);
}

TEST(Texture2D, StoresEightBitsPerChannelClampedAndRowsFromTheBottom) {
    Texture2D texture(2, 2, "biomes");
    // Colours run row by row from y = 0, so the third one lands at (0, 1). The last is out of
    // range on purpose: red 2 is stored as 255 and green -1 as 0.
    texture.SetPixels(std::vector<Color>{Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1),
                                         Color(2, -1, 0.5f, 0.2f)});
    EXPECT_EQ(texture.GetPixel(1, 0), Color(0, 1, 0));
    EXPECT_EQ(texture.GetPixel(0, 1), Color(0, 0, 1));
    Color clamped = texture.GetPixel(1, 1);
    EXPECT_EQ(clamped.r, 1.0f);
    EXPECT_EQ(clamped.g, 0.0f);
    // 0.5 * 255 is 127.5, which is rounded up to 128 rather than cut to 127, so reading it back
    // gives slightly more than 0.5.
    EXPECT_NEAR(clamped.b, 128.0f / 255.0f, 1e-6f);
    EXPECT_NEAR(clamped.a, 51.0f / 255.0f, 1e-6f);
    EXPECT_EQ(texture.RawData()[12], 255) << "pixel (0, 1) starts at byte 8; (1, 1) at 12";
    // x = 5 becomes 1 and y = -3 becomes 0, which is the green pixel.
    EXPECT_EQ(texture.GetPixel(5, -3), Color(0, 1, 0)) << "clamped to the edge";
    EXPECT_THROW(texture.SetPixels(std::vector<Color>(3)), std::invalid_argument);
}

}  // namespace
}  // namespace aero::test
