/*
 * Checks the random generator for two things: that a seed replays exactly the same draws, and that
 * each kind of draw has the right bounds and distribution. The generator's state is shared by all
 * the static Random calls, so each test seeds it first and its result then depends on that seed
 * and the order of draws. The statistical tests use fixed seeds as well, so they give the same
 * verdict on each run; adding or moving a draw changes the samples that follow it.
 */
#include "engine/random/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

namespace aero {
namespace {

// Records a mixed sequence of draws, so that every kind of draw takes part in the comparison.
std::vector<float> DrawMixed(int count) {
    // Each round adds six floats, so 50 rounds give 300 to compare. Two ways of drawing that
    // consume different amounts of state would soon drift apart.
    std::vector<float> out;
    for (int i = 0; i < count; ++i) {
        out.push_back(Random::Value());
        out.push_back(Random::Range(-5.0f, 5.0f));
        out.push_back(static_cast<float>(Random::Range(0, 1000)));
        Vector2 p = Random::InsideUnitCircle();
        out.push_back(p.x);
        out.push_back(p.y);
        Vector3 s = Random::OnUnitSphere();
        out.push_back(s.z);
    }
    return out;
}

TEST(RandomTest, SameSeedGivesSameSequence) {
    Random::InitState(42);
    std::vector<float> first = DrawMixed(50);
    Random::InitState(42);
    std::vector<float> second = DrawMixed(50);
    EXPECT_EQ(first, second);
    Random::InitState(43);
    EXPECT_NE(DrawMixed(50), first);
    // Re-seeding mid-sequence restarts it.
    Random::InitState(42);
    // The result is dropped on purpose; the draws only move the state away from its seeded start.
    DrawMixed(3);
    Random::InitState(42);
    EXPECT_EQ(DrawMixed(50), first);
}

// Expected values come from an independent implementation of splitmix64 and xoshiro128**;
// a mismatch means that a recorded seed would replay differently on this platform.
TEST(RandomTest, MatchesReferenceSequence) {
    Random::InitState(42);
    const float values[] = {0.413701683f, 0.9697873f, 0.00398397492f, 0.53953737f};
    for (float expected : values) {
        // Compared exactly, without tolerance, since a replay has to match bit for bit.
        EXPECT_EQ(Random::Value(), expected);
    }
    Random::InitState(42);
    // The same draws scaled and truncated: 0.413701683 * 1000000 gives 413701, and 0.00398397492
    // gives 3983. An integer draw thus uses up the state just as Value does.
    const int ints[] = {413701, 969787, 3983, 539537};
    for (int expected : ints) {
        EXPECT_EQ(Random::Range(0, 1000000), expected);
    }
}

TEST(RandomTest, BothEndsOfFloatRangesAreReachable) {
    // Seeds whose first draw is the lowest and the highest 24-bit value.
    const uint64_t lowSeed = 3054910;
    // These seeds are tied to the generator and to how InitState expands a seed; changing either
    // means finding new ones.
    const uint64_t highSeed = 19333426;
    struct Case {
        float a, b;
    };
    // The third case gives its ends in reverse, which the float overload accepts: the lowest draw
    // still has to yield one exact end. The 0.1 to 0.7 case has ends that binary floats cannot
    // hold exactly, where rounding could miss or overshoot them.
    const Case cases[] = {{0, 1}, {-2.5f, 7.25f}, {7.25f, -2.5f}, {0.1f, 0.7f}};
    for (const Case& c : cases) {
        Random::InitState(lowSeed);
        EXPECT_EQ(Random::Range(c.a, c.b), std::min(c.a, c.b)) << "[" << c.a << ", " << c.b << "]";
        Random::InitState(highSeed);
        EXPECT_EQ(Random::Range(c.a, c.b), std::max(c.a, c.b)) << "[" << c.a << ", " << c.b << "]";
    }
    Random::InitState(lowSeed);
    EXPECT_EQ(Random::Value(), 0.0f);
    Random::InitState(highSeed);
    EXPECT_EQ(Random::Value(), 1.0f);
}

TEST(RandomTest, FloatRangeStaysInBoundsAndCoversThem) {
    struct Case {
        float a, b;
    };
    // For {4, 4} the span is 0 and so are all the tolerances below, so each draw must be exactly
    // 4.
    const Case cases[] = {{0, 1}, {-3, -1}, {0.1f, 0.7f}, {-360, 360}, {5, 2}, {4, 4}};
    Random::InitState(7);
    for (const Case& c : cases) {
        float lo = std::min(c.a, c.b), hi = std::max(c.a, c.b), span = hi - lo;
        float seenMin = hi, seenMax = lo;
        double sum = 0;
        const int n = 20000;
        for (int i = 0; i < n; ++i) {
            float v = Random::Range(c.a, c.b);
            ASSERT_TRUE(v >= lo && v <= hi) << v << " outside [" << c.a << ", " << c.b << "]";
            seenMin = std::min(seenMin, v);
            seenMax = std::max(seenMax, v);
            sum += v;
        }
        // About 20 of the 20000 draws should fall in the lowest thousandth of the range, so seeing
        // none would point to a gap at that end.
        EXPECT_LE(seenMin, lo + 0.001f * span) << "[" << c.a << ", " << c.b << "]";
        EXPECT_GE(seenMax, hi - 0.001f * span) << "[" << c.a << ", " << c.b << "]";
        // The standard error of this mean is about 0.002 of the span, so the tolerance is nearly
        // five times that.
        EXPECT_NEAR(sum / n, (lo + hi) / 2.0, 0.01 * span) << "[" << c.a << ", " << c.b << "]";
    }
}

TEST(RandomTest, IntRangeExcludesUpperBoundAndIsEven) {
    struct Case {
        int a, b;
    };
    const Case cases[] = {{0, 2}, {-3, 4}, {5, 6}, {0, 10}, {-1000000, -999997}};
    Random::InitState(11);
    for (const Case& c : cases) {
        std::map<int, int> counts;
        const int perValue = 4000;
        // Scaling the number of draws with the width keeps the expected count per value at 4000,
        // so one tolerance of 400 serves all cases. The standard deviation stays below 64.
        const int n = perValue * (c.b - c.a);
        for (int i = 0; i < n; ++i) {
            int v = Random::Range(c.a, c.b);
            ASSERT_TRUE(v >= c.a && v < c.b) << v << " outside [" << c.a << ", " << c.b << ")";
            ++counts[v];
        }
        // With the bounds already asserted, as many distinct values as the width means that each
        // one turned up.
        EXPECT_EQ(static_cast<int>(counts.size()), c.b - c.a) << "[" << c.a << ", " << c.b << ")";
        for (auto [value, count] : counts) {
            EXPECT_NEAR(count, perValue, perValue * 0.1)
                << "value " << value << " in [" << c.a << ", " << c.b << ")";
        }
    }
    // The full int span must neither overflow nor return the upper bound.
    for (int i = 0; i < 1000; ++i) {
        // The width here is 2^32 - 1, which does not fit in a signed int.
        EXPECT_NE(Random::Range(INT_MIN, INT_MAX), INT_MAX);
    }
    // An empty or reversed integer range returns its first argument, unlike the float overload,
    // which accepts the ends in either order.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomTest, InsideUnitCircleIsUniformOverTheDisc) {
    Random::InitState(3);
    const int n = 40000;
    int quadrants[4] = {};
    int innerHalf = 0;
    for (int i = 0; i < n; ++i) {
        Vector2 p = Random::InsideUnitCircle();
        ASSERT_LE(p.SqrMagnitude(), 1.0f) << p;
        // The signs of x and y form a two-bit index from 0 to 3.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
        innerHalf += p.Magnitude() < 0.5f;
    }
    for (int q = 0; q < 4; ++q) {
        EXPECT_NEAR(quadrants[q], n / 4, n * 0.01) << "quadrant " << q;
    }
    // A quarter of the area lies within half the radius.
    EXPECT_NEAR(innerHalf, n / 4, n * 0.01);
}

TEST(RandomTest, InsideUnitSphereIsUniformOverTheBall) {
    Random::InitState(5);
    const int n = 40000;
    int octants[8] = {};
    int innerHalf = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 p = Random::InsideUnitSphere();
        ASSERT_LE(p.SqrMagnitude(), 1.0f) << p;
        ++octants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0) + (p.z >= 0 ? 4 : 0)];
        innerHalf += p.Magnitude() < 0.5f;
    }
    for (int o = 0; o < 8; ++o) {
        EXPECT_NEAR(octants[o], n / 8, n * 0.01) << "octant " << o;
    }
    // An eighth of the volume lies within half the radius.
    EXPECT_NEAR(innerHalf, n / 8, n * 0.01);
}

TEST(RandomTest, OnUnitSphereIsUniformOverTheSurface) {
    Random::InitState(9);
    const int n = 40000;
    Vector3 sum;
    int band = 0;
    int upper = 0;
    for (int i = 0; i < n; ++i) {
        Vector3 p = Random::OnUnitSphere();
        ASSERT_NEAR(p.Magnitude(), 1.0f, 1e-6f) << p;
        sum += p;
        upper += p.y > 0;
        // On a uniform sphere each coordinate is uniform in [-1, 1].
        band += std::fabs(p.z) < 0.5f;
    }
    // Directions without bias cancel out; for 40000 points the mean vector has a typical length of
    // 0.005.
    EXPECT_LT((sum / static_cast<float>(n)).Magnitude(), 0.02f);
    EXPECT_NEAR(upper, n / 2, n * 0.01);
    EXPECT_NEAR(band, n / 2, n * 0.01);
}

}  // namespace
}  // namespace aero
