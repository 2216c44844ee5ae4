/*
 * Checks how a trail becomes drawable triangles: SampleTrail turns a trail's points into samples
 * running from tail to head, DropStraightRuns thins samples out, and AppendEdges and AppendStrip
 * widen them across the line of sight of a View. All but the sampling test feed hand-made samples
 * straight to these calls and need no Engine. Each segment of a strip is six vertices in a fixed
 * order, from which the tests read the ribbon's width back.
 */
#include "engine/render/trail_geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/trail_renderer.h"

namespace aero::test {
namespace {

using Sample = TrailGeometry::Sample;
using Vertex = TrailGeometry::Vertex;

constexpr float kEps = 1e-4f;

// The top-down follow camera: orthographic, looking straight down.
TrailGeometry::View TopDown() {
    TrailGeometry::View view;
    view.position = {0.0f, 50.0f, 0.0f};
    view.forward = {0.0f, -1.0f, 0.0f};
    view.right = {1.0f, 0.0f, 0.0f};
    view.orthographic = true;
    return view;
}

// Vertices come as a0 b0 b1 a0 b1 a1 per segment: edge 0 then edge 1 of each end.
Vector3 EdgeOffset(const std::vector<Vertex>& v, std::size_t segment, bool atEnd) {
    // At the segment's end the pair is b0 and b1, at offsets 1 and 2; at its start a0 and a1, at
    // offsets 0 and 5. For segment 1 that means entries 7 and 8, or 6 and 11. The caller must
    // check the vertex count first, since nothing here guards the indexes.
    const std::size_t base = segment * 6;
    return atEnd ? v[base + 2].position - v[base + 1].position
                 : v[base + 5].position - v[base].position;
}

TEST(TrailGeometry, StripShape) {
    struct Case {
        const char* name;
        std::vector<Sample> samples;
        std::size_t expectedVertices;
        float minWidth = 0.0f;
    };
    const Color white = Color::White();
    // A strip of n samples has n - 1 segments of six vertices, so four points give 18, and fewer
    // than two points give none.
    const Case cases[] = {
        {"empty", {}, 0},
        {"single point", {{{1, 0, 1}, 0.5f, white}}, 0},
        {"two points", {{{0, 0, 0}, 0.5f, white}, {{2, 0, 0}, 0.1f, white}}, 6},
        {"bent four points",
         {{{0, 0, 0}, 1.0f, white},
          {{1, 0, 0}, 0.8f, white},
          {{2, 0, 1}, 0.6f, white},
          {{2, 0, 3}, 0.0f, white}},
         18},
        {"climbing straight at the camera",
         {{{0, 0, 0}, 0.4f, white}, {{0, 1, 0}, 0.4f, white}, {{0, 2, 0}, 0.4f, white}},
         12},
        {"turning up into the view",
         {{{0, 0, 0}, 0.4f, white}, {{1, 0, 0}, 0.4f, white}, {{1, 3, 0}, 0.4f, white}},
         12},
        {"thinner than the minimum",
         {{{0, 0, 0}, 0.05f, white}, {{2, 0, 0}, 0.5f, white}, {{4, 0, 0}, 0.0f, white}},
         12,
         0.2f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TrailGeometry::View view = TopDown();
        // The view is orthographic, so the minimum is a plain width whatever the depth: 0.05 and 0
        // both come out as 0.2, while 0.5 is kept.
        view.minWidth = c.minWidth;
        std::vector<Vertex> out;
        TrailGeometry::AppendStrip(c.samples, view, out);
        ASSERT_EQ(out.size(), c.expectedVertices);
        // Written as s + 1 < size because size() - 1 would wrap round to a huge unsigned number
        // for the empty case.
        for (std::size_t s = 0; s + 1 < c.samples.size(); ++s) {
            for (const bool atEnd : {false, true}) {
                const Sample& sample = c.samples[s + (atEnd ? 1 : 0)];
                const Vector3 offset = EdgeOffset(out, s, atEnd);
                // A segment pointing along the view has no direction across it: the cross product
                // of the two is zero, and normalising that could give NaN. The climbing and
                // turning cases cover it.
                ASSERT_TRUE(std::isfinite(offset.x) && std::isfinite(offset.y) &&
                            std::isfinite(offset.z));
                EXPECT_NEAR(offset.Magnitude(), std::max(sample.width, c.minWidth), kEps)
                    << "segment " << s;
                // Seen from above the ribbon lies flat: its width is all on screen.
                EXPECT_NEAR(offset.y, 0.0f, kEps) << "segment " << s;
            }
        }
    }
}

TEST(TrailGeometry, SideIsAcrossTheSegmentAsSeen) {
    struct Case {
        const char* name;
        Vector3 from;
        Vector3 to;
        Vector3 expectedAxis;
    };
    const Case cases[] = {
        {"along x", {0, 0, 0}, {4, 0, 0}, {0, 0, 1}},
        {"along z", {0, 0, 0}, {0, 0, 4}, {1, 0, 0}},
        // Parallel to the view everywhere: the camera's right is as good as any.
        {"along the view", {0, 0, 0}, {0, 4, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Sample> samples{{c.from, 1.0f, Color::White()},
                                          {c.to, 1.0f, Color::White()}};
        std::vector<Vertex> out;
        TrailGeometry::AppendStrip(samples, TopDown(), out);
        ASSERT_EQ(out.size(), 6u);
        const Vector3 side = EdgeOffset(out, 0, false);
        // Which way the side points is left open, so the sign is dropped. With a width of 1, a
        // product of 1 means the side lies along the expected axis.
        EXPECT_NEAR(std::fabs(Vector3::Dot(side, c.expectedAxis)), 1.0f, kEps) << side;
        EXPECT_FLOAT_EQ(out[0].across, 0.0f);
        EXPECT_FLOAT_EQ(out[5].across, 1.0f);
    }
}

TEST(TrailGeometry, PerspectiveFacesTheCameraPosition) {
    // A segment along x straight ahead of the camera: seen from (0, 0, -10) its side is y.
    TrailGeometry::View view;
    view.position = {0, 0, -10};
    const std::vector<Sample> samples{{{-1, 0, 0}, 2.0f, Color::White()},
                                      {{1, 0, 0}, 2.0f, Color::White()}};
    std::vector<Vertex> out;
    TrailGeometry::AppendStrip(samples, view, out);
    ASSERT_EQ(out.size(), 6u);
    const Vector3 side = EdgeOffset(out, 0, false);
    EXPECT_NEAR(std::fabs(side.y), 2.0f, 0.05f) << side;

    // The minimum grows with depth: at 10 ahead, 0.05 per unit distance is 0.5 wide.
    const std::vector<Sample> thin{{{-1, 0, 0}, 0.0f, Color::White()},
                                   {{1, 0, 0}, 0.0f, Color::White()}};
    view.minWidth = 0.05f;
    // The strip is appended, so the first six vertices have to go before the count is checked
    // again.
    out.clear();
    TrailGeometry::AppendStrip(thin, view, out);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_NEAR(EdgeOffset(out, 0, false).Magnitude(), 0.5f, kEps);
}

TEST(TrailGeometry, SamplesRunFromTailToHead) {
    Engine engine;
    auto* trail = GameObject::Create("tracer")->AddComponent<TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 0.0f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0.0f;
    trail->startColor = Color(1, 1, 1, 1);
    trail->endColor = Color(1, 1, 1, 0);
    std::vector<Sample> samples;
    // Nothing has been recorded before the first step, and the head alone makes no sample.
    TrailGeometry::SampleTrail(*trail, engine.Clock(), samples);
    EXPECT_TRUE(samples.empty());

    for (int frame = 0; frame < 4; ++frame) {
        // Moves before stepping, so the points land at x 0, 1, 2 and 3, and after the last step
        // they are 0.75, 0.5, 0.25 and 0 s old.
        trail->transform().SetPosition({static_cast<float>(frame), 0, 0});
        engine.Step(0.25);
    }
    // Moved after the last record: the head adds a sample at full width.
    trail->transform().SetPosition({3.5f, 0, 0});
    TrailGeometry::SampleTrail(*trail, engine.Clock(), samples);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(trail->PositionCount()) + 1);
    EXPECT_EQ(samples.back().position, Vector3(3.5f, 0, 0));
    EXPECT_FLOAT_EQ(samples.back().width, 0.5f);
    EXPECT_FLOAT_EQ(samples.back().color.a, 1.0f);
    // The oldest point is 0.75 s into a 1 s trail, so its normalised age is 0.75 and its alpha,
    // fading from 1 to 0, is 0.25.
    const float tailU = trail->NormalizedAge(trail->Points().front().time, engine.Clock());
    EXPECT_GT(tailU, 0.0f);
    EXPECT_FLOAT_EQ(samples.front().width, trail->WidthAt(tailU));
    EXPECT_FLOAT_EQ(samples.front().color.a, 1.0f - tailU);

    // The head on the newest point adds nothing.
    trail->transform().SetPosition(trail->Points().back().position);
    // The vector still holds the five earlier samples and only four are expected now, so the call
    // must replace its contents rather than add to them.
    TrailGeometry::SampleTrail(*trail, engine.Clock(), samples);
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(trail->PositionCount()));
}

TEST(TrailGeometry, DropStraightRunsKeepsCornersAndEnds) {
    const Color c = Color::White();
    struct Case {
        const char* name;
        std::vector<Vector3> spine;
        std::vector<Vector3> kept;
    };
    // The tolerance passed below is 0.01: a middle point 0.005 off the line goes, one 0.05 off
    // stays.
    const std::vector<Case> cases = {
        {"two points stay", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}},
        {"a straight run keeps its ends",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {5, 0, 0}},
         {{0, 0, 0}, {5, 0, 0}}},
        {"a corner stays",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 1}, {2, 0, 2}},
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}}},
        {"within the tolerance is straight",
         {{0, 0, 0}, {1, 0, 0.005f}, {2, 0, 0}},
         {{0, 0, 0}, {2, 0, 0}}},
        {"beyond it is not",
         {{0, 0, 0}, {1, 0, 0.05f}, {2, 0, 0}},
         {{0, 0, 0}, {1, 0, 0.05f}, {2, 0, 0}}},
    };
    for (const Case& k : cases) {
        std::vector<Sample> samples;
        for (const Vector3 p : k.spine) {
            samples.push_back({p, 0.2f, c});
        }
        TrailGeometry::DropStraightRuns(samples, 0.01f);
        ASSERT_EQ(samples.size(), k.kept.size()) << k.name;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            EXPECT_LT((samples[i].position - k.kept[i]).Magnitude(), kEps) << k.name << " " << i;
        }
    }
}

// The strip holds each sample's two edge vertices in order, and the separate triangles are the
// strip's own corners.
TEST(TrailGeometry, EdgesAreTheStripsCorners) {
    const Color c = Color::White();
    const std::vector<Sample> samples = {
        {{0, 0, 0}, 0.4f, c}, {{1, 0, 0}, 0.3f, c}, {{2, 0, 1}, 0.2f, c}};
    std::vector<Vertex> edges;
    TrailGeometry::AppendEdges(samples, TopDown(), edges);
    ASSERT_EQ(edges.size(), 6u);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const Vertex& left = edges[2 * i];
        const Vertex& right = edges[2 * i + 1];
        EXPECT_EQ(left.across, 0.0f);
        EXPECT_EQ(right.across, 1.0f);
        // The edges are the sample's width apart even at the bend, where they are not spread
        // further to mitre the corner.
        EXPECT_NEAR((right.position - left.position).Magnitude(), samples[i].width, kEps) << i;
        EXPECT_LT(((left.position + right.position) * 0.5f - samples[i].position).Magnitude(), kEps)
            << i;
    }
    std::vector<Vertex> triangles;
    TrailGeometry::AppendStrip(samples, TopDown(), triangles);
    ASSERT_EQ(triangles.size(), 12u);
    for (std::size_t segment = 0; segment < 2; ++segment) {
        const std::size_t e = segment * 2;
        // With a and b as the segment's start and end, e is a0, e + 1 is a1, e + 2 is b0 and e + 3
        // is b1, which gives a0 b0 b1 a0 b1 a1. Segment 1 starts at e = 2 and so reuses the pair
        // that ended segment 0; sharing it leaves no gap at the joint.
        const std::size_t order[6] = {e, e + 2, e + 3, e, e + 3, e + 1};
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_LT((triangles[segment * 6 + k].position - edges[order[k]].position).Magnitude(),
                      kEps)
                << segment << " " << k;
        }
    }
}

}  // namespace
}  // namespace aero::test
