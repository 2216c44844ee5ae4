/*
 * Feeds hand-built image shapes to UiGeometry::AppendImage and checks the triangle list it
 * appends: the area covered, where the vertices lie and which sprite coordinates they carry.
 * Further tests check the shadow's rect, colour and slicing, and the mapping from a local rect to
 * its transformed corners. The expected values are small sums that can be redone by hand. The y
 * axis grows upwards, and the clockwise radial cases depend on that.
 */
#include "engine/render/ui_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ui/sprite.h"

namespace aero::test {
namespace {

using UiVertex = UiGeometry::Vertex;
using Method = Image::FillMethod;

constexpr float kUiEps = 1e-4f;

// Sums triangle areas, each half the absolute cross product of two edges, so winding does not
// matter. Overlapping triangles count twice, so an overlap shows as too much area just as a gap
// shows as too little.
float CoveredArea(const std::vector<UiVertex>& v) {
    float area = 0.f;
    // Comparing i + 2 with the size, rather than i with size - 2, keeps an empty list from
    // wrapping around, and an incomplete last triangle is skipped.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i + 1].position - v[i].position;
        const Vector2 b = v[i + 2].position - v[i].position;
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

UiGeometry::ImageShape Filled(Method method, int origin, bool clockwise, float amount) {
    UiGeometry::ImageShape shape;
    shape.type = Image::Type::Filled;
    shape.fillMethod = method;
    shape.fillOrigin = origin;
    shape.fillClockwise = clockwise;
    shape.fillAmount = amount;
    shape.spriteSize = {64.f, 64.f};
    return shape;
}

TEST(UiGeometry, FillsCoverTheirAmountFromTheirOrigin) {
    // A wide rect off the origin, so a fill that ignores the aspect or the offset shows.
    const Rect rect{10.f, 20.f, 200.f, 80.f};
    struct Case {
        Method method;
        int origin;
        bool clockwise;
        float amount;
        Rect region;  // where the fill may lie, in the rect's 0..1 space
    };
    // Radial origins 0 to 3 start at the middle of the bottom, right, top and left edge. From the
    // bottom, a clockwise quarter sweeps the lower left of the rect and an anticlockwise one the
    // lower right.
    const Case cases[] = {
        {Method::Horizontal, 0, true, 0.25f, {0.f, 0.f, 0.25f, 1.f}},
        {Method::Horizontal, 1, true, 0.25f, {0.75f, 0.f, 0.25f, 1.f}},
        {Method::Vertical, 0, true, 0.6f, {0.f, 0.f, 1.f, 0.6f}},
        {Method::Vertical, 1, true, 0.6f, {0.f, 0.4f, 1.f, 0.6f}},
        {Method::Horizontal, 0, true, 0.f, {0.f, 0.f, 1.f, 1.f}},
        {Method::Radial360, 0, true, 0.25f, {0.f, 0.f, 0.5f, 0.5f}},
        {Method::Radial360, 0, false, 0.25f, {0.5f, 0.f, 0.5f, 0.5f}},
        {Method::Radial360, 1, true, 0.25f, {0.5f, 0.f, 0.5f, 0.5f}},
        {Method::Radial360, 1, false, 0.25f, {0.5f, 0.5f, 0.5f, 0.5f}},
        {Method::Radial360, 2, true, 0.25f, {0.5f, 0.5f, 0.5f, 0.5f}},
        {Method::Radial360, 3, true, 0.25f, {0.f, 0.5f, 0.5f, 0.5f}},
        {Method::Radial360, 3, false, 0.25f, {0.f, 0.f, 0.5f, 0.5f}},
        {Method::Radial360, 0, true, 0.1f, {0.f, 0.f, 0.5f, 0.5f}},
        {Method::Radial360, 2, false, 0.37f, {0.f, 0.f, 1.f, 1.f}},
        {Method::Radial360, 0, true, 0.7f, {0.f, 0.f, 1.f, 1.f}},
        {Method::Radial360, 1, false, 1.f, {0.f, 0.f, 1.f, 1.f}},
        {Method::Radial360, 0, true, 0.f, {0.f, 0.f, 1.f, 1.f}},
    };
    for (const Case& c : cases) {
        std::ostringstream what;
        what << "method " << static_cast<int>(c.method) << " origin " << c.origin
             << (c.clockwise ? " cw" : " ccw") << " amount " << c.amount;
        std::vector<UiVertex> out;
        UiGeometry::AppendImage(Filled(c.method, c.origin, c.clockwise, c.amount), rect,
                                Color::White(), out);
        EXPECT_EQ(out.size() % 3, 0u) << what.str();
        // Radial fills too must cover area in proportion to the amount, not to the angle. At 0.1
        // the wedge from the centre needs a base of 0.4 along the bottom edge, since 0.5 * 0.4 *
        // 0.5 = 0.1; a 36 degree sweep of the unit square would cover only about 0.091.
        EXPECT_NEAR(CoveredArea(out) / (rect.width * rect.height), c.amount, kUiEps) << what.str();
        for (const UiVertex& v : out) {
            // Brings the vertex back to 0..1 space, where both the region and uv are given. A
            // vertex at (60, 40) becomes ((60 - 10) / 200, (40 - 20) / 80) = (0.25, 0.25).
            const Vector2 n{(v.position.x - rect.x) / rect.width,
                            (v.position.y - rect.y) / rect.height};
            EXPECT_TRUE(n.x >= c.region.XMin() - kUiEps && n.x <= c.region.XMax() + kUiEps &&
                        n.y >= c.region.YMin() - kUiEps && n.y <= c.region.YMax() + kUiEps)
                << what.str() << ": vertex at " << n << " outside " << c.region;
            // The sprite is revealed, not squeezed: uv follows the position over the rect.
            EXPECT_NEAR(v.uv.x, n.x, kUiEps) << what.str();
            EXPECT_NEAR(v.uv.y, n.y, kUiEps) << what.str();
        }
    }
}

TEST(UiGeometry, SlicedCornersKeepTheirBorderSizeAndShrinkWhenTooSmall) {
    UiGeometry::ImageShape shape;
    shape.type = Image::Type::Sliced;
    shape.spriteSize = {100.f, 100.f};
    // Left, bottom, right and top, in sprite pixels. On a 100 pixel sprite the inner lines show u
    // = 0.1 and 1 - 0.3 = 0.7, and v = 0.2 and 1 - 0.4 = 0.6.
    shape.border = {10.f, 20.f, 30.f, 40.f};
    // Each grid line the slices meet at, with the sprite coordinates shown along it.
    using Lines = std::map<float, std::set<float>>;
    struct Case {
        Rect rect;
        Lines xToU;
        Lines yToV;
    };
    // The first rect has room for full borders, so its inner lines are at 10 and 300 - 30 = 270.
    // In the second, 10 + 30 pixels must fit a width of 20, so they become 5 and 15 and meet at x
    // = 10, where one line shows both u values.
    const Case cases[] = {
        {{0.f, 0.f, 300.f, 200.f},
         {{0.f, {0.f}}, {10.f, {0.1f}}, {270.f, {0.7f}}, {300.f, {1.f}}},
         {{0.f, {0.f}}, {20.f, {0.2f}}, {160.f, {0.6f}}, {200.f, {1.f}}}},
        // Borders larger than the rect: the corners halve and meet, leaving no middle.
        {{5.f, 5.f, 20.f, 30.f},
         {{5.f, {0.f}}, {10.f, {0.1f, 0.7f}}, {25.f, {1.f}}},
         {{5.f, {0.f}}, {15.f, {0.2f, 0.6f}}, {35.f, {1.f}}}},
    };
    // Finds the line by exact float value, so the expected positions must be numbers the geometry
    // reaches without rounding. A failed ASSERT leaves just this lambda, which is enough to keep
    // end() from being dereferenced.
    auto expectOnLine = [](const Lines& lines, float position, float uv, const Rect& rect) {
        auto it = lines.find(position);
        ASSERT_NE(it, lines.end()) << rect << ": unexpected grid line at " << position;
        bool known = false;
        for (float expected : it->second) {
            known = known || std::fabs(expected - uv) < kUiEps;
        }
        EXPECT_TRUE(known) << rect << ": line " << position << " shows uv " << uv;
    };
    for (const Case& c : cases) {
        std::vector<UiVertex> out;
        UiGeometry::AppendImage(shape, c.rect, Color::White(), out);
        std::set<float> xs;
        std::set<float> ys;
        for (const UiVertex& v : out) {
            xs.insert(v.position.x);
            ys.insert(v.position.y);
            expectOnLine(c.xToU, v.position.x, v.uv.x, c.rect);
            expectOnLine(c.yToV, v.position.y, v.uv.y, c.rect);
        }
        // A vertex on an unlisted line has already failed above, so equal counts mean that each
        // listed line was used.
        EXPECT_EQ(xs.size(), c.xToU.size()) << c.rect;
        EXPECT_EQ(ys.size(), c.yToV.size()) << c.rect;
        EXPECT_NEAR(CoveredArea(out), c.rect.width * c.rect.height, kUiEps) << c.rect;
    }
}

TEST(UiGeometry, SimpleImagesCoverTheRectOrKeepTheSpriteAspect) {
    const Rect rect{0.f, 0.f, 100.f, 100.f};
    UiGeometry::ImageShape shape;
    shape.spriteSize = {200.f, 100.f};
    std::vector<UiVertex> plain;
    UiGeometry::AppendImage(shape, rect, Color::White(), plain);
    EXPECT_NEAR(CoveredArea(plain), 10000.f, kUiEps);

    shape.preserveAspect = true;
    std::vector<UiVertex> kept;
    UiGeometry::AppendImage(shape, rect, Color::White(), kept);
    // A 2:1 sprite fitted into 100 by 100 becomes 100 by 50, centred, so its edges lie at y = 25
    // and y = 75.
    EXPECT_NEAR(CoveredArea(kept), 5000.f, kUiEps);
    for (const UiVertex& v : kept) {
        EXPECT_TRUE(v.position.y == 25.f || v.position.y == 75.f) << v.position;
    }
    // A sliced shape without borders falls back to one quad.
    shape.type = Image::Type::Sliced;
    shape.preserveAspect = false;
    std::vector<UiVertex> sliced;
    UiGeometry::AppendImage(shape, rect, Color::White(), sliced);
    EXPECT_EQ(sliced.size(), 6u);
}

TEST(UiGeometry, ShadowGrowsAndMovesTheRectInBlack) {
    Sprite sprite;
    sprite.shadowSpread = 8.f;
    sprite.shadowOffset = {3.f, -4.f};
    // The spread is added on each side and the offset then moves the result: x = 10 - 8 + 3, y =
    // 20 - 8 - 4, and both sizes grow by 16.
    EXPECT_EQ(UiGeometry::ShadowRect({10.f, 20.f, 100.f, 50.f}, sprite),
              (Rect{5.f, 8.f, 116.f, 66.f}));
    const Color shadow = UiGeometry::ShadowColor(Color(0.9f, 0.5f, 0.2f, 0.4f));
    EXPECT_EQ(shadow.r + shadow.g + shadow.b, 0.f);
    EXPECT_FLOAT_EQ(shadow.a, 0.4f);

    Sprite soft;
    soft.width = soft.height = 32;
    EXPECT_EQ(UiGeometry::ImageShape::ShadowOf(soft).type, Image::Type::Simple);
    soft.borderLeft = 12.f;
    // One non-zero border is enough to make the shadow sliced.
    EXPECT_EQ(UiGeometry::ImageShape::ShadowOf(soft).type, Image::Type::Sliced);
}

TEST(UiGeometry, PlacementFollowsRotatedScaledCorners) {
    // A 40 × 20 rect with its pivot at its centre, turned 90° anticlockwise, doubled, at (100, 50).
    const Rect local{-20.f, -10.f, 40.f, 20.f};
    // The order is bottom left, top left, top right, bottom right of the local rect. The transform
    // takes (x, y) to (100 - 2y, 50 + 2x), so (-20, -10) lands on (120, 10).
    const std::array<Vector3, 4> corners{Vector3(120.f, 10.f, 0.f), Vector3(80.f, 10.f, 0.f),
                                         Vector3(80.f, 90.f, 0.f), Vector3(120.f, 90.f, 0.f)};
    UiGeometry::Placement placement;
    ASSERT_TRUE(UiGeometry::Placement::FromCorners(local, corners, placement));
    struct Case {
        Vector2 local;
        Vector2 world;
    };
    const Case cases[] = {{{0.f, 0.f}, {100.f, 50.f}},
                          {{-20.f, -10.f}, {120.f, 10.f}},
                          {{20.f, 10.f}, {80.f, 90.f}},
                          {{30.f, 0.f}, {100.f, 110.f}}};  // outside the rect too
    for (const Case& c : cases) {
        const Vector2 world = placement.Apply(c.local);
        EXPECT_NEAR(world.x, c.world.x, kUiEps) << c.local;
        EXPECT_NEAR(world.y, c.world.y, kUiEps) << c.local;
    }
    // A rect without width gives no scale along x, so no placement can be derived and the call
    // must report that.
    EXPECT_FALSE(UiGeometry::Placement::FromCorners({0.f, 0.f, 0.f, 10.f}, corners, placement));
}

}  // namespace
}  // namespace aero::test
