/*
 * Holds the noise evaluation to a slow, plain version of the same algorithm, down to the last bit.
 * ReferenceNoise reads the permutation through the Noise object under test, so table and seeding
 * have tests of their own and only the arithmetic is compared. SweepPoints supplies the inputs,
 * which go through the single-point call and through batches on both paths. Results are compared
 * as bit patterns, so the order of operations and the rounding in the reference are part of the
 * contract.
 */
#include "game/planet/noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace aero::test {
namespace {

using PlanetGeneration::Noise;

/// Simplex noise written out plainly from its textbook description, over the same hash table:
/// the yardstick for every faster way of evaluating it.
float ReferenceNoise(const Noise& noise, float fx, float fy, float fz) {
    // The floats widen to double without loss, and the work stays in double until the return
    // statement.
    const double in[3] = {fx, fy, fz};
    // The skew turns the simplex grid into whole-number cells. For (0.5, 0.25, 0.125) the sum
    // 0.875 gives a skew of about 0.292, and the skewed point (0.79, 0.54, 0.42) lies in cell (0,
    // 0, 0).
    const double skew = (in[0] + in[1] + in[2]) * (1.0 / 3.0);
    int cell[3];
    for (int a = 0; a < 3; ++a) {
        cell[a] = static_cast<int>(std::floor(in[a] + skew));
    }
    // This undoes the skew for the cell's origin. The point (-1, -1, -1) falls in cell (-2, -2,
    // -2), whose unskew is -6 / 6 = -1, so its offsets d0 are all -1 - (-2 + 1) = 0.
    const double unskew = (cell[0] + cell[1] + cell[2]) * (1.0 / 6.0);
    double d0[3];
    for (int a = 0; a < 3; ++a) {
        d0[a] = in[a] - (cell[a] - unskew);
    }
    // The second and third corners by the order of the offsets within the cell.
    int o1[3] = {0, 0, 0};
    int o2[3] = {0, 0, 0};
    // Ties count as greater, and that choice can affect the result. Offsets (1/3, 1/3, -1/6) put
    // corner (1, 0, 0) at (-1/2, 1/2, 0), a squared distance of 0.5 and within the 0.6 cutoff, so
    // breaking the tie the other way would bring in a differently hashed corner.
    const bool xy = d0[0] >= d0[1], yz = d0[1] >= d0[2], xz = d0[0] >= d0[2];
    // The path from the cell's origin steps along the axis with the largest offset first, then the
    // middle one. Hence o1 has one axis set and o2 adds a second: offsets (0.5, 0.25, 0.125) give
    // (1, 0, 0) and (1, 1, 0).
    if (xy && yz) {
        o1[0] = 1, o2[0] = 1, o2[1] = 1;
    } else if (xy && xz) {
        o1[0] = 1, o2[0] = 1, o2[2] = 1;
    } else if (xy) {
        o1[2] = 1, o2[0] = 1, o2[2] = 1;
    } else if (!yz) {
        o1[2] = 1, o2[1] = 1, o2[2] = 1;
    } else if (!xz) {
        o1[1] = 1, o2[1] = 1, o2[2] = 1;
    } else {
        o1[1] = 1, o2[0] = 1, o2[1] = 1;
    }
    const int zero[3] = {0, 0, 0};
    const int one[3] = {1, 1, 1};
    const int* offsets[4] = {zero, o1, o2, one};
    double sum = 0;
    for (int c = 0; c < 4; ++c) {
        double d[3];
        for (int a = 0; a < 3; ++a) {
            // A corner reached by k unit steps gets k / 6 back from the unskew. The last one has k
            // = 3, so -1 + 3/6 becomes the plain -0.5.
            d[a] = c == 0   ? d0[a]
                   : c == 1 ? d0[a] - offsets[c][a] + 1.0 / 6.0
                   : c == 2 ? d0[a] - offsets[c][a] + 1.0 / 3.0
                            : d0[a] - 0.5;
        }
        // Masking with 255 wraps negative cells too: -1 becomes 255. The largest index is 255 + 1
        // + 255 = 511, which is why the table must repeat its 256 entries.
        const int h = noise.RandomEntry(
            (cell[0] & 255) + offsets[c][0] +
            noise.RandomEntry((cell[1] & 255) + offsets[c][1] +
                              noise.RandomEntry((cell[2] & 255) + offsets[c][2])));
        const auto& g = Noise::Grad3[static_cast<std::size_t>(h % 12)];
        // A corner counts only while its squared distance is below 0.6. Its weight is the fourth
        // power of what remains, formed by squaring twice; regrouping the products could change
        // the rounding.
        double r = 0.6 - d[0] * d[0] - d[1] * d[1] - d[2] * d[2];
        double contribution = 0;
        if (r > 0) {
            r *= r;
            contribution = r * r * (g[0] * d[0] + g[1] * d[1] + g[2] * d[2]);
        }
        // The first corner is assigned, not added, because 0.0 + -0.0 is +0.0 and would lose the
        // sign of a negative zero.
        sum = c == 0 ? contribution : sum + contribution;
    }
    // The sum is narrowed to float before scaling. Multiplying by 32, a power of two, changes only
    // the exponent in the normal range, so the narrowing is the one rounding here.
    return static_cast<float>(sum) * 32.0f;
}

// Comparing bit patterns tells 0.0 from -0.0, which a float comparison calls equal.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

TEST(NoiseTest, SourceIsTheReferencePermutation) {
    const auto& source = Noise::Source();
    const std::vector<int> head = {151, 160, 137, 91, 90, 15};
    const std::vector<int> tail = {61, 156, 180};
    EXPECT_TRUE(std::equal(head.begin(), head.end(), source.begin()));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), source.end() - 3));
    std::vector<int> sorted(source.begin(), source.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(sorted[static_cast<std::size_t>(i)], i) << "not a permutation of 0-255";
    }
}

TEST(NoiseTest, SeedXorsEveryEntryWithItsFourBytesAndRepeatsTheTable) {
    struct Case {
        int seed;
        int firstEntry;
    };
    // -1 is four 0xff bytes, whose XOR is 0; 0x01020304 XORs to 4.
    const Case cases[] = {{0, 151}, {258, 148}, {-1, 151}, {0x01020304, 151 ^ 4}, {7, 151 ^ 7}};
    for (const Case& c : cases) {
        const Noise noise(c.seed);
        // The unsigned copy makes the right shifts bring in zeros, for negative seeds as well.
        const auto u = static_cast<std::uint32_t>(c.seed);
        const int mix = static_cast<int>((u ^ (u >> 8) ^ (u >> 16) ^ (u >> 24)) & 255);
        EXPECT_EQ(noise.RandomEntry(0), c.firstEntry) << "seed " << c.seed;
        for (int i = 0; i < 256; ++i) {
            ASSERT_EQ(noise.RandomEntry(i), Noise::Source()[static_cast<std::size_t>(i)] ^ mix)
                << "seed " << c.seed << " entry " << i;
            ASSERT_EQ(noise.RandomEntry(i + 256), noise.RandomEntry(i))
                << "seed " << c.seed << " entry " << i + 256;
        }
    }
    // Entries 160 and 137 come straight from the source table, so a default Noise behaves like
    // seed 0.
    EXPECT_EQ(Noise().RandomEntry(1), 160);
    EXPECT_EQ(Noise().RandomEntry(2), 137);
}

// The first four bytes are overwritten in place, a shorter vector grows to four and a longer one
// keeps its tail. The returned reference is the vector passed in.
TEST(NoiseTest, UnpackLittleUint32WritesFourBytesLowFirst) {
    std::vector<std::uint8_t> empty;
    std::vector<std::uint8_t>& result = Noise::UnpackLittleUint32(0x0a0b0c0d, empty);
    EXPECT_EQ(&result, &empty);
    EXPECT_EQ(empty, (std::vector<std::uint8_t>{0x0d, 0x0c, 0x0b, 0x0a}));
    std::vector<std::uint8_t> longer = {9, 9, 9, 9, 9, 9};
    Noise::UnpackLittleUint32(-2, longer);
    EXPECT_EQ(longer, (std::vector<std::uint8_t>{0xfe, 0xff, 0xff, 0xff, 9, 9}));
    std::vector<std::uint8_t> shorter = {5, 5};
    Noise::UnpackLittleUint32(258, shorter);
    EXPECT_EQ(shorter, (std::vector<std::uint8_t>{2, 1, 0, 0}));
}

TEST(NoiseTest, DotSumsTheComponentProducts) {
    // 0.5 - 0.25 + 0 * 9 = 0.25; the large third component must drop out.
    EXPECT_DOUBLE_EQ(Noise::Dot({1, -1, 0}, 0.5, 0.25, 9.0), 0.25);
    EXPECT_DOUBLE_EQ(Noise::Dot({0, 1, -1}, 3.0, 0.5, 2.0), -1.5);
}

TEST(NoiseTest, KnownValues) {
    const Noise noise;
    EXPECT_EQ(noise.Evaluate({0, 0, 0}), 0.0f);
    // The tolerance is half a unit in the fourth decimal, the precision the expected values are
    // written to.
    EXPECT_NEAR(noise.Evaluate({0.5f, 0.25f, 0.125f}), 0.3435f, 5e-5f);
    EXPECT_NEAR(noise.Evaluate({1.3f, -2.7f, 0.4f}), 0.3966f, 5e-5f);
    const Noise other;
    for (const Vector3 p : {Vector3{0.5f, 0.25f, 0.125f}, Vector3{-7.1f, 3.3f, 12.9f}}) {
        EXPECT_EQ(Bits(noise.Evaluate(p)), Bits(other.Evaluate(p))) << p;
    }
}

TEST(NoiseTest, LatticeCornersAreZeroOnEitherSideOfTheOrigin) {
    // Each point skews to whole numbers, some of them negative: a floor that rounded towards zero
    // would put these in the wrong cell and give a value other than 0.
    const Noise noise;
    for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{-1, -1, -1}, Vector3{-3, 1, 2},
                            Vector3{-4, -3, 4}, Vector3{-2, -2, 4}}) {
        // At a lattice corner the nearest corner's offset is zero, so its dot product is zero. The
        // other three lie at squared distances 0.75, 1 and 0.75, beyond the 0.6 cutoff. The small
        // shift checked next shows that the zero belongs to the corner.
        EXPECT_EQ(noise.Evaluate(p), 0.0f) << p;
        EXPECT_NE(noise.Evaluate(p + Vector3{0.2f, 0.1f, 0.05f}), 0.0f) << p;
    }
}

/// Points for the sweep: a quarter-unit grid (many ties between the offsets within a cell, and
/// points on cell faces) and scattered points over a wide range of both signs.
std::vector<Vector3> SweepPoints() {
    std::vector<Vector3> points;
    for (int x = -16; x <= 16; ++x) {
        for (int y = -16; y <= 16; ++y) {
            for (int z = -16; z <= 16; ++z) {
                points.push_back(
                    Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)} *
                    0.25f);
            }
        }
    }
    // Negative zeros among the coordinates.
    for (const Vector3 p :
         {Vector3{-0.0f, -0.0f, -0.0f}, Vector3{-0.0f, 0.5f, -0.0f}, Vector3{-1, -0.0f, 1}}) {
        points.push_back(p);
    }
    std::mt19937 generator(12345);
    std::uniform_real_distribution<float> wide(-300.0f, 300.0f);
    std::uniform_real_distribution<float> near(-2.0f, 2.0f);
    // These come last, so the end of the list holds scattered points only, which the short batches
    // rely on. Together with 33 * 33 * 33 = 35937 grid points and the three above, the list has
    // 185940 entries.
    for (int i = 0; i < 150000; ++i) {
        auto& d = i % 2 ? wide : near;
        points.push_back({d(generator), d(generator), d(generator)});
    }
    return points;
}

TEST(NoiseTest, EveryPathMatchesTheReferenceBitForBit) {
    const std::vector<Vector3> points = SweepPoints();
    std::vector<float> x, y, z;
    for (const Vector3 p : points) {
        x.push_back(p.x);
        y.push_back(p.y);
        z.push_back(p.z);
    }
    for (const int seed : {0, 258, -77}) {
        const Noise noise(seed);
        for (const auto path : {Noise::Path::Reference, Noise::Path::Vector}) {
            // An odd count leaves the vector path a partial last register.
            const std::size_t count = points.size() - 3;
            // The value -99 marks untouched slots, so a write just past the count shows up
            // afterwards.
            std::vector<float> out(points.size(), -99.0f);
            noise.Evaluate(x.data(), y.data(), z.data(), out.data(), count, path);
            int mismatches = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const float expected = ReferenceNoise(noise, x[i], y[i], z[i]);
                const float single = noise.Evaluate(points[i]);
                if (Bits(out[i]) != Bits(expected) || Bits(single) != Bits(expected)) {
                    // Only the first five mismatches for a seed and path are printed; the rest are
                    // still counted.
                    if (++mismatches <= 5) {
                        ADD_FAILURE() << "seed " << seed << " path " << static_cast<int>(path)
                                      << " at " << points[i] << ": batch " << out[i] << ", single "
                                      << single << ", reference " << expected;
                    }
                }
            }
            EXPECT_EQ(mismatches, 0) << "seed " << seed << " path " << static_cast<int>(path);
            EXPECT_EQ(out[count], -99.0f) << "the batch wrote past its count";
        }
    }
    // Batches shorter than the vector path keeps in flight, and scaled ones as a noise filter's
    // octave asks for, from the scattered points.
    const Noise noise(9);
    const float frequency = 2.3f;
    const Vector3 offset{1.5f, -0.25f, 7};
    for (const std::size_t count : {1, 2, 3, 4, 5, 7, 13, 33, 70}) {
        // The longest batch is 70, so starting 100 from the end stays inside the list.
        const std::size_t first = points.size() - 100;
        std::vector<float> out(count + 1, -99.0f);
        noise.Evaluate(x.data() + first, y.data() + first, z.data() + first, out.data(), count,
                       frequency, offset);
        for (std::size_t i = 0; i < count; ++i) {
            // The expected input is scaled first and shifted second, and the batch call must
            // arrive at the same floats.
            const Vector3 p = points[first + i] * frequency + offset;
            ASSERT_EQ(Bits(out[i]), Bits(ReferenceNoise(noise, p.x, p.y, p.z)))
                << "point " << i << " of a batch of " << count;
        }
        EXPECT_EQ(out[count], -99.0f) << "a batch of " << count << " wrote past its end";
    }
    // The skip comes last, so the comparisons above have already run and can still fail the test.
    if (!Noise::VectorPathAvailable()) {
        GTEST_SKIP() << "no AVX2 here: the vector path ran as the reference";
    }
}

}  // namespace
}  // namespace aero::test
