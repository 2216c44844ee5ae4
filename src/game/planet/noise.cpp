/*
 * Computes seeded three-dimensional simplex noise, for single points or for batches given as
 * coordinate arrays. Construction prepares three lookup tables from a permutation mixed with the
 * seed, and evaluation afterwards only reads them. The single-point form finds the lattice cell
 * around a point, hashes its four simplex corners to gradients and sums their fading
 * contributions. The batch forms hand the work to the AVX2 routine when the processor has it and
 * otherwise loop over the single-point form, whose order of arithmetic the vector code copies so
 * that both give the same bits.
 */
#include "game/planet/noise.h"

#include <cmath>
#include <memory>
#include <mutex>

namespace aero::PlanetGeneration {
namespace {

// The improved-Perlin reference permutation, each entry a little-endian 32-bit value.
constexpr std::array<std::uint8_t, 4 * Noise::RandomSize> kSourceBytes = {
    151, 0, 0, 0, 160, 0, 0, 0, 137, 0, 0, 0, 91,  0, 0, 0, 90,  0, 0, 0, 15,  0, 0, 0,
    131, 0, 0, 0, 13,  0, 0, 0, 201, 0, 0, 0, 95,  0, 0, 0, 96,  0, 0, 0, 53,  0, 0, 0,
    194, 0, 0, 0, 233, 0, 0, 0, 7,   0, 0, 0, 225, 0, 0, 0, 140, 0, 0, 0, 36,  0, 0, 0,
    103, 0, 0, 0, 30,  0, 0, 0, 69,  0, 0, 0, 142, 0, 0, 0, 8,   0, 0, 0, 99,  0, 0, 0,
    37,  0, 0, 0, 240, 0, 0, 0, 21,  0, 0, 0, 10,  0, 0, 0, 23,  0, 0, 0, 190, 0, 0, 0,
    6,   0, 0, 0, 148, 0, 0, 0, 247, 0, 0, 0, 120, 0, 0, 0, 234, 0, 0, 0, 75,  0, 0, 0,
    0,   0, 0, 0, 26,  0, 0, 0, 197, 0, 0, 0, 62,  0, 0, 0, 94,  0, 0, 0, 252, 0, 0, 0,
    219, 0, 0, 0, 203, 0, 0, 0, 117, 0, 0, 0, 35,  0, 0, 0, 11,  0, 0, 0, 32,  0, 0, 0,
    57,  0, 0, 0, 177, 0, 0, 0, 33,  0, 0, 0, 88,  0, 0, 0, 237, 0, 0, 0, 149, 0, 0, 0,
    56,  0, 0, 0, 87,  0, 0, 0, 174, 0, 0, 0, 20,  0, 0, 0, 125, 0, 0, 0, 136, 0, 0, 0,
    171, 0, 0, 0, 168, 0, 0, 0, 68,  0, 0, 0, 175, 0, 0, 0, 74,  0, 0, 0, 165, 0, 0, 0,
    71,  0, 0, 0, 134, 0, 0, 0, 139, 0, 0, 0, 48,  0, 0, 0, 27,  0, 0, 0, 166, 0, 0, 0,
    77,  0, 0, 0, 146, 0, 0, 0, 158, 0, 0, 0, 231, 0, 0, 0, 83,  0, 0, 0, 111, 0, 0, 0,
    229, 0, 0, 0, 122, 0, 0, 0, 60,  0, 0, 0, 211, 0, 0, 0, 133, 0, 0, 0, 230, 0, 0, 0,
    220, 0, 0, 0, 105, 0, 0, 0, 92,  0, 0, 0, 41,  0, 0, 0, 55,  0, 0, 0, 46,  0, 0, 0,
    245, 0, 0, 0, 40,  0, 0, 0, 244, 0, 0, 0, 102, 0, 0, 0, 143, 0, 0, 0, 54,  0, 0, 0,
    65,  0, 0, 0, 25,  0, 0, 0, 63,  0, 0, 0, 161, 0, 0, 0, 1,   0, 0, 0, 216, 0, 0, 0,
    80,  0, 0, 0, 73,  0, 0, 0, 209, 0, 0, 0, 76,  0, 0, 0, 132, 0, 0, 0, 187, 0, 0, 0,
    208, 0, 0, 0, 89,  0, 0, 0, 18,  0, 0, 0, 169, 0, 0, 0, 200, 0, 0, 0, 196, 0, 0, 0,
    135, 0, 0, 0, 130, 0, 0, 0, 116, 0, 0, 0, 188, 0, 0, 0, 159, 0, 0, 0, 86,  0, 0, 0,
    164, 0, 0, 0, 100, 0, 0, 0, 109, 0, 0, 0, 198, 0, 0, 0, 173, 0, 0, 0, 186, 0, 0, 0,
    3,   0, 0, 0, 64,  0, 0, 0, 52,  0, 0, 0, 217, 0, 0, 0, 226, 0, 0, 0, 250, 0, 0, 0,
    124, 0, 0, 0, 123, 0, 0, 0, 5,   0, 0, 0, 202, 0, 0, 0, 38,  0, 0, 0, 147, 0, 0, 0,
    118, 0, 0, 0, 126, 0, 0, 0, 255, 0, 0, 0, 82,  0, 0, 0, 85,  0, 0, 0, 212, 0, 0, 0,
    207, 0, 0, 0, 206, 0, 0, 0, 59,  0, 0, 0, 227, 0, 0, 0, 47,  0, 0, 0, 16,  0, 0, 0,
    58,  0, 0, 0, 17,  0, 0, 0, 182, 0, 0, 0, 189, 0, 0, 0, 28,  0, 0, 0, 42,  0, 0, 0,
    223, 0, 0, 0, 183, 0, 0, 0, 170, 0, 0, 0, 213, 0, 0, 0, 119, 0, 0, 0, 248, 0, 0, 0,
    152, 0, 0, 0, 2,   0, 0, 0, 44,  0, 0, 0, 154, 0, 0, 0, 163, 0, 0, 0, 70,  0, 0, 0,
    221, 0, 0, 0, 153, 0, 0, 0, 101, 0, 0, 0, 155, 0, 0, 0, 167, 0, 0, 0, 43,  0, 0, 0,
    172, 0, 0, 0, 9,   0, 0, 0, 129, 0, 0, 0, 22,  0, 0, 0, 39,  0, 0, 0, 253, 0, 0, 0,
    19,  0, 0, 0, 98,  0, 0, 0, 108, 0, 0, 0, 110, 0, 0, 0, 79,  0, 0, 0, 113, 0, 0, 0,
    224, 0, 0, 0, 232, 0, 0, 0, 178, 0, 0, 0, 185, 0, 0, 0, 112, 0, 0, 0, 104, 0, 0, 0,
    218, 0, 0, 0, 246, 0, 0, 0, 97,  0, 0, 0, 228, 0, 0, 0, 251, 0, 0, 0, 34,  0, 0, 0,
    242, 0, 0, 0, 193, 0, 0, 0, 238, 0, 0, 0, 210, 0, 0, 0, 144, 0, 0, 0, 12,  0, 0, 0,
    191, 0, 0, 0, 179, 0, 0, 0, 162, 0, 0, 0, 241, 0, 0, 0, 81,  0, 0, 0, 51,  0, 0, 0,
    145, 0, 0, 0, 235, 0, 0, 0, 249, 0, 0, 0, 14,  0, 0, 0, 239, 0, 0, 0, 107, 0, 0, 0,
    49,  0, 0, 0, 192, 0, 0, 0, 214, 0, 0, 0, 31,  0, 0, 0, 181, 0, 0, 0, 199, 0, 0, 0,
    106, 0, 0, 0, 157, 0, 0, 0, 184, 0, 0, 0, 84,  0, 0, 0, 204, 0, 0, 0, 176, 0, 0, 0,
    115, 0, 0, 0, 121, 0, 0, 0, 50,  0, 0, 0, 45,  0, 0, 0, 127, 0, 0, 0, 4,   0, 0, 0,
    150, 0, 0, 0, 254, 0, 0, 0, 138, 0, 0, 0, 236, 0, 0, 0, 205, 0, 0, 0, 93,  0, 0, 0,
    222, 0, 0, 0, 114, 0, 0, 0, 67,  0, 0, 0, 29,  0, 0, 0, 24,  0, 0, 0, 72,  0, 0, 0,
    243, 0, 0, 0, 141, 0, 0, 0, 128, 0, 0, 0, 195, 0, 0, 0, 78,  0, 0, 0, 66,  0, 0, 0,
    215, 0, 0, 0, 61,  0, 0, 0, 156, 0, 0, 0, 180, 0, 0, 0,
};

// One corner's share: a falloff raised to the fourth power, times the gradient's dot product with
// the offset from the corner. For offset (0.5, 0, 0), r is 0.6 − 0.25 = 0.35 and the falloff about
// 0.015.
double Corner(int gradient, double u, double v, double w) {
    double r = 0.6 - u * u - v * v - w * w;
    // The test must come before the squaring, since an even power would turn a negative r positive
    // and let distant corners contribute.
    if (r > 0) {
        r *= r;
        return r * r * Noise::Dot(Noise::Grad3[static_cast<std::size_t>(gradient)], u, v, w);
    }
    return 0.0;
}

/// The hash's two inner steps folded into one table (see Noise) for the permutation `random`,
/// which a seed's byte `mix` makes: each of the 256 tables is made once for the program, so a
/// rebuilt filter does not pay for it again.
const std::vector<std::uint8_t>& InnerTable(const std::vector<std::int32_t>& random, int mix) {
    static std::mutex mutex;
    static std::array<std::unique_ptr<const std::vector<std::uint8_t>>, Noise::RandomSize> tables;
    // Held through the build, so threads asking for the same mix make one table. The returned
    // reference outlives the lock because a filled slot is not replaced.
    const std::lock_guard lock(mutex);
    auto& table = tables[static_cast<std::size_t>(mix)];
    if (!table) {
        auto inner = std::make_unique<std::vector<std::uint8_t>>(
            static_cast<std::size_t>(detail::kInnerSide * detail::kInnerSide));
        // Both indices run to 256, a cell index of 255 plus a corner offset of 1. The largest
        // lookup is then 256 + 255 = 511, the last entry of the doubled permutation.
        for (int j = 0; j < detail::kInnerSide; ++j) {
            for (int k = 0; k < detail::kInnerSide; ++k) {
                (*inner)[static_cast<std::size_t>(j * detail::kInnerSide + k)] =
                    static_cast<std::uint8_t>(
                        random[static_cast<std::size_t>(j + random[static_cast<std::size_t>(k)])]);
            }
        }
        // Stored only once filled: if an allocation throws, the slot stays null and a later call
        // builds it again.
        table = std::move(inner);
    }
    return *table;
}

}  // namespace

// Hash results modulo 12 pick a row, so reordering rows changes the noise. The vector path keeps
// just the sign of each component, so entries must stay −1, 0 or 1.
const std::array<std::array<int, 3>, 12> Noise::Grad3 = {{
    {1, 1, 0},
    {-1, 1, 0},
    {1, -1, 0},
    {-1, -1, 0},
    {1, 0, 1},
    {-1, 0, 1},
    {1, 0, -1},
    {-1, 0, -1},
    {0, 1, 1},
    {0, -1, 1},
    {0, 1, -1},
    {0, -1, -1},
}};

const std::array<std::int32_t, Noise::RandomSize>& Noise::Source() {
    static const std::array<std::int32_t, RandomSize> source = [] {
        std::array<std::int32_t, RandomSize> values{};
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Widened to unsigned before shifting, as a byte of 128 or more moved up 24 bits would
            // not fit a signed int.
            const std::uint32_t value = std::uint32_t{kSourceBytes[4 * i]} |
                                        std::uint32_t{kSourceBytes[4 * i + 1]} << 8 |
                                        std::uint32_t{kSourceBytes[4 * i + 2]} << 16 |
                                        std::uint32_t{kSourceBytes[4 * i + 3]} << 24;
            values[i] = static_cast<std::int32_t>(value);
        }
        return values;
    }();
    return source;
}

Noise::Noise(int seed) {
    Randomize(seed);
}

// Only the XOR of the seed's four bytes matters, so different seeds can give identical noise: 1
// and 256 both mix to 1, and 257 mixes to 0 like seed 0.
void Noise::Randomize(int seed) {
    _random.assign(2 * RandomSize, 0);
    const auto& source = Source();
    std::int32_t mix = 0;
    if (seed != 0) {
        std::vector<std::uint8_t> bytes;
        UnpackLittleUint32(seed, bytes);
        mix = bytes[0] ^ bytes[1] ^ bytes[2] ^ bytes[3];
    }
    for (std::size_t i = 0; i < RandomSize; ++i) {
        // XOR with one byte value maps 0–255 onto itself, so the table stays a permutation. The
        // second copy lets index sums up to 511 be read without wrapping.
        _random[i] = source[i] ^ mix;
        _random[i + RandomSize] = _random[i];
    }
    for (std::size_t n = 0; n < _random.size(); ++n) {
        // With mix 0 the first entry is 151, and 151 % 12 = 7 gives 0x0780808080808080. A shuffle
        // index byte with its high bit set yields zero, leaving only the top byte of the double to
        // be chosen.
        gradientWord_[n] =
            static_cast<std::uint64_t>(_random[n] % 12) << 56 | 0x0080808080808080ULL;
    }
    // Must follow the filling of _random, which InnerTable reads when this mix is new.
    inner_ = &InnerTable(_random, mix);
}

double Noise::Dot(const std::array<int, 3>& g, double x, double y, double z) {
    return g[0] * x + g[1] * y + g[2] * z;
}

std::vector<std::uint8_t>& Noise::UnpackLittleUint32(int value, std::vector<std::uint8_t>& buffer) {
    if (buffer.size() < 4) {
        buffer.assign(4, 0);
    }
    // Unsigned, so negative values unpack by their bit pattern: −1 gives four bytes of 255.
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < 4; ++b) {
        buffer[b] = static_cast<std::uint8_t>(bits >> (8 * b));
    }
    return buffer;
}

float Noise::Evaluate(Vector3 point) const {
    const double x = point.x;
    const double y = point.y;
    const double z = point.z;
    const double s = (x + y + z) * F3;
    // Floor rather than a plain cast, which would round negative coordinates towards zero and pick
    // the wrong cell. The skewed coordinates, and the sum of the three indices, must fit an int.
    const int i = static_cast<int>(std::floor(x + s));
    const int j = static_cast<int>(std::floor(y + s));
    const int k = static_cast<int>(std::floor(z + s));
    // Skews the cell's origin back. For (1.5, 0.4, 0.2), s is 0.7, the cell is (2, 1, 0) and t is
    // 0.5, so the offsets from the first corner are (0, −0.1, 0.7).
    const double t = (i + j + k) * G3;
    const double x0 = x - (i - t);
    const double y0 = y - (j - t);
    const double z0 = z - (k - t);

    int i1 = 0, j1 = 0, k1 = 0, i2 = 0, j2 = 0, k2 = 0;
    // Walks from the first corner to the last along the axis of the largest offset, then the
    // second largest; ties favour x, then y. Offsets (0, −0.1, 0.7) step along z, then x. Order in
    // the vector path must make the same choices.
    if (x0 >= y0) {
        if (y0 >= z0) {
            i1 = 1, i2 = 1, j2 = 1;
        } else if (x0 >= z0) {
            i1 = 1, i2 = 1, k2 = 1;
        } else {
            k1 = 1, i2 = 1, k2 = 1;
        }
    } else if (y0 < z0) {
        k1 = 1, j2 = 1, k2 = 1;
    } else if (x0 < z0) {
        j1 = 1, j2 = 1, k2 = 1;
    } else {
        j1 = 1, i2 = 1, j2 = 1;
    }

    // Each lattice step takes 1 from its own axis and adds 1/6 to all three, hence 1/6 after one
    // step, 1/3 after two and −1 + 3/6 = −0.5 after three.
    const double x1 = x0 - i1 + G3;
    const double y1 = y0 - j1 + G3;
    const double z1 = z0 - k1 + G3;
    const double x2 = x0 - i2 + F3;
    const double y2 = y0 - j2 + F3;
    const double z2 = z0 - k2 + F3;
    const double x3 = x0 - 0.5;
    const double y3 = y0 - 0.5;
    const double z3 = z0 - 0.5;

    // Masking also wraps negative indices, −1 to 255, so the pattern repeats every 256 cells along
    // each lattice axis.
    const int ii = i & 255;
    const int jj = j & 255;
    const int kk = k & 255;
    const auto& p = _random;
    const int gi0 = p[ii + p[jj + p[kk]]] % 12;
    const int gi1 = p[ii + i1 + p[jj + j1 + p[kk + k1]]] % 12;
    const int gi2 = p[ii + i2 + p[jj + j2 + p[kk + k2]]] % 12;
    const int gi3 = p[ii + 1 + p[jj + 1 + p[kk + 1]]] % 12;

    const double n0 = Corner(gi0, x0, y0, z0);
    const double n1 = Corner(gi1, x1, y1, z1);
    const double n2 = Corner(gi2, x2, y2, z2);
    const double n3 = Corner(gi3, x3, y3, z3);
    // Added in corner order, as the vector path does; another order could round differently.
    return static_cast<float>(n0 + n1 + n2 + n3) * 32.0f;
}

bool Noise::VectorPathAvailable() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

void Noise::Evaluate(const float* x, const float* y, const float* z, float* out,
                     std::size_t count) const {
    Evaluate(x, y, z, out, count, VectorPathAvailable() ? Path::Vector : Path::Reference);
}

void Noise::Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count,
                     Path path) const {
    // Checks the processor again because a caller may ask for Path::Vector directly, and AVX2
    // instructions would fault without support.
    if (path == Path::Vector && VectorPathAvailable()) {
        // Adding −0 leaves every float as it is, negative zero included (+0 would not).
        detail::EvaluateNoiseAvx2(inner_->data(), gradientWord_.data(), x, y, z, out, count, 1.0f,
                                  {-0.0f, -0.0f, -0.0f});
        return;
    }
    for (std::size_t n = 0; n < count; ++n) {
        out[n] = Evaluate(Vector3{x[n], y[n], z[n]});
    }
}

void Noise::Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count,
                     float frequency, Vector3 offset) const {
    if (VectorPathAvailable()) {
        detail::EvaluateNoiseAvx2(inner_->data(), gradientWord_.data(), x, y, z, out, count,
                                  frequency, offset);
        return;
    }
    for (std::size_t n = 0; n < count; ++n) {
        // Scaled and offset in float before Evaluate widens to double, matching the vector path's
        // rounding.
        out[n] = Evaluate(Vector3{x[n], y[n], z[n]} * frequency + offset);
    }
}

}  // namespace aero::PlanetGeneration
