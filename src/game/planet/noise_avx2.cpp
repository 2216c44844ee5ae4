#include <immintrin.h>

#include <algorithm>

#include "game/planet/noise.h"

// Only the functions marked for AVX2 use it; the caller checks the processor first. Every double
// operation happens in the order Noise::Evaluate(point) does it, so the results are the same bits.
namespace aero::PlanetGeneration::detail {
namespace {

struct Corner {
    __m256d u, v, w;
};

/// The low halves of four 64-bit lane masks, as four 32-bit lane masks.
[[gnu::target("avx2")]] inline __m128i Narrow(__m256d mask) {
    const __m256i lows = _mm256_permutevar8x32_epi32(_mm256_castpd_si256(mask),
                                                     _mm256_setr_epi32(0, 2, 4, 6, 0, 0, 0, 0));
    return _mm256_castsi256_si128(lows);
}

/// Each gradient entry's component on each axis as the top byte of a double whose other bytes
/// are zero: ±2⁻¹⁵ (0x3f or 0xbf) or 0, one byte shuffle from a hashed entry. The dot product
/// and the contributions then come out 2⁻¹⁵ times the plain ones, bit for bit, since scaling
/// by a power of two is exact and commutes with rounding while nothing underflows (the smallest
/// contributions stay hundreds of binary orders above that), and the sum is scaled back once.
struct GradientBytes {
    alignas(16) std::uint8_t top[3][16];
};

constexpr double kGradientScale = 32768.0;

const GradientBytes& Bytes() {
    static const GradientBytes bytes = [] {
        GradientBytes b{};
        for (std::size_t g = 0; g < Noise::Grad3.size(); ++g) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const int value = Noise::Grad3[g][axis];
                b.top[axis][g] = value == 0 ? 0x00 : value > 0 ? 0x3f : 0xbf;
            }
        }
        return b;
    }();
    return bytes;
}

struct GradientTables {
    __m256i top[3];
};

[[gnu::target("avx2")]] inline __m256d Axis(const GradientTables& t, int axis, __m256i entry) {
    return _mm256_castsi256_pd(_mm256_shuffle_epi8(t.top[axis], entry));
}

/// A corner's contribution, 2⁻¹⁵ times as large.
[[gnu::target("avx2")]] inline __m256d Contribution(const Corner& c, __m256i entry,
                                                    const GradientTables& t) {
    __m256d r = _mm256_sub_pd(_mm256_set1_pd(0.6), _mm256_mul_pd(c.u, c.u));
    r = _mm256_sub_pd(r, _mm256_mul_pd(c.v, c.v));
    r = _mm256_sub_pd(r, _mm256_mul_pd(c.w, c.w));
    const __m256d inside = _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_GT_OQ);
    r = _mm256_mul_pd(r, r);
    r = _mm256_mul_pd(r, r);
    __m256d dot = _mm256_mul_pd(Axis(t, 0, entry), c.u);
    dot = _mm256_add_pd(dot, _mm256_mul_pd(Axis(t, 1, entry), c.v));
    dot = _mm256_add_pd(dot, _mm256_mul_pd(Axis(t, 2, entry), c.w));
    return _mm256_and_pd(inside, _mm256_mul_pd(r, dot));
}

[[gnu::target("avx2")]] inline __m256d Offset(__m256d mask) {
    return _mm256_and_pd(mask, _mm256_set1_pd(1.0));
}

/// The point scaling in float, as Vector3's p × frequency + offset does it.
struct Scaling {
    __m128 frequency, x, y, z;
};

[[gnu::target("avx2")]] inline __m256d Scaled(const float* from, __m128 frequency, __m128 offset) {
    return _mm256_cvtps_pd(_mm_add_ps(_mm_mul_ps(_mm_loadu_ps(from), frequency), offset));
}

/// Groups of four points in flight: a group is located, its hash looked up kLag groups later and
/// its noise summed kLag groups after that, so the scalar hash loads of one group overlap the
/// vector arithmetic of others instead of stalling it.
constexpr int kLag = 4;
constexpr int kRing = 16;
static_assert(2 * kLag < kRing && (kRing & (kRing - 1)) == 0);

/// One group of four points on its way through the steps, its fields side by side so that one
/// address reaches them all.
struct alignas(32) Group {
    double u[4], v[4], w[4];
    /// The second and third corners' offsets (1 or 0) on each axis, from Order.
    double offset[6][4];
    /// Per point: the outer table index and the folded inner index of the first corner (the
    /// last corner's are theirs plus constants), and those of the second and third corners.
    /// Unsigned, so that the lookups' address arithmetic needs no sign extension.
    std::uint32_t outer[3][4];
    std::uint32_t inner[3][4];
    /// Per point and corner: the gradient's byte shuffle word (see Noise).
    std::uint64_t gradient[4][4];
};
static_assert(sizeof(Group) % 32 == 0);

/// The second and third corners' offsets by the order of the first corner's coordinates.
struct Simplex {
    __m256d i1, j1, k1, i2, j2, k2;
};

[[gnu::target("avx2")]] inline Simplex Order(const Corner& c0) {
    const __m256d xy = _mm256_cmp_pd(c0.u, c0.v, _CMP_GE_OQ);
    const __m256d yz = _mm256_cmp_pd(c0.v, c0.w, _CMP_GE_OQ);
    const __m256d xz = _mm256_cmp_pd(c0.u, c0.w, _CMP_GE_OQ);
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    Simplex s;
    s.i1 = _mm256_and_pd(xy, _mm256_or_pd(yz, xz));
    s.j1 = _mm256_andnot_pd(xy, yz);
    s.k1 = _mm256_andnot_pd(_mm256_or_pd(s.i1, s.j1), all);
    s.i2 = _mm256_or_pd(xy, _mm256_and_pd(yz, xz));
    s.j2 = _mm256_or_pd(_mm256_andnot_pd(xy, all), yz);
    s.k2 = _mm256_andnot_pd(_mm256_and_pd(yz, _mm256_or_pd(xy, xz)), all);
    return s;
}

/// First step for a group: the first corner and every corner's table indices.
[[gnu::target("avx2"), gnu::always_inline]] inline void Locate(const Scaling& scaling,
                                                               const float* xs, const float* ys,
                                                               const float* zs, Group& group) {
    const __m256d x = Scaled(xs, scaling.frequency, scaling.x);
    const __m256d y = Scaled(ys, scaling.frequency, scaling.y);
    const __m256d z = Scaled(zs, scaling.frequency, scaling.z);
    const __m256d s =
        _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(x, y), z), _mm256_set1_pd(Noise::F3));
    const __m256d i = _mm256_floor_pd(_mm256_add_pd(x, s));
    const __m256d j = _mm256_floor_pd(_mm256_add_pd(y, s));
    const __m256d k = _mm256_floor_pd(_mm256_add_pd(z, s));
    // The cell indices are whole numbers, so their double sum is the integer sum exactly.
    const __m256d t =
        _mm256_mul_pd(_mm256_add_pd(_mm256_add_pd(i, j), k), _mm256_set1_pd(Noise::G3));
    const Corner c0{_mm256_sub_pd(x, _mm256_sub_pd(i, t)), _mm256_sub_pd(y, _mm256_sub_pd(j, t)),
                    _mm256_sub_pd(z, _mm256_sub_pd(k, t))};
    _mm256_store_pd(group.u, c0.u);
    _mm256_store_pd(group.v, c0.v);
    _mm256_store_pd(group.w, c0.w);
    const Simplex o = Order(c0);
    // Spelt out: as a loop the six masks went through the stack first.
    _mm256_store_pd(group.offset[0], Offset(o.i1));
    _mm256_store_pd(group.offset[1], Offset(o.j1));
    _mm256_store_pd(group.offset[2], Offset(o.k1));
    _mm256_store_pd(group.offset[3], Offset(o.i2));
    _mm256_store_pd(group.offset[4], Offset(o.j2));
    _mm256_store_pd(group.offset[5], Offset(o.k2));

    // The outer index ii + offset, and the folded inner index (jj + offset) × 257 + kk + offset.
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i ii = _mm_and_si128(_mm256_cvtpd_epi32(i), byte);
    const __m128i jj = _mm_and_si128(_mm256_cvtpd_epi32(j), byte);
    const __m128i kk = _mm_and_si128(_mm256_cvtpd_epi32(k), byte);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i row = _mm_set1_epi32(kInnerSide);
    const __m128i base = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(jj, 8), jj), kk);
    const auto store = [&group](int corner, __m128i outer, __m128i innerIndex) {
        _mm_store_si128(reinterpret_cast<__m128i*>(group.outer[corner]), outer);
        _mm_store_si128(reinterpret_cast<__m128i*>(group.inner[corner]), innerIndex);
    };
    store(0, ii, base);
    store(1, _mm_sub_epi32(ii, Narrow(o.i1)),
          _mm_add_epi32(base, _mm_add_epi32(_mm_and_si128(Narrow(o.j1), row),
                                            _mm_and_si128(Narrow(o.k1), one))));
    store(2, _mm_sub_epi32(ii, Narrow(o.i2)),
          _mm_add_epi32(base, _mm_add_epi32(_mm_and_si128(Narrow(o.j2), row),
                                            _mm_and_si128(Narrow(o.k2), one))));
}

/// Second step: the sixteen hash lookups of a group, plain scalar loads. The last
/// corner sits one step further on every axis than the first, so its indices are the first's
/// plus constants.
[[gnu::always_inline]] inline void Hash(const std::uint8_t* inner,
                                        const std::uint64_t* gradientWord, Group& group) {
    const auto& outer = group.outer;
    const auto& innerIndex = group.inner;
    auto& gradient = group.gradient;
#pragma GCC unroll 4
    for (int n = 0; n < 4; ++n) {
        const std::uint32_t ii = outer[0][n];
        const std::uint8_t* cell = inner + innerIndex[0][n];
        gradient[0][n] = gradientWord[ii + cell[0]];
        gradient[1][n] = gradientWord[outer[1][n] + inner[innerIndex[1][n]]];
        gradient[2][n] = gradientWord[outer[2][n] + inner[innerIndex[2][n]]];
        gradient[3][n] = gradientWord[ii + 1U + cell[kInnerSide + 1]];
    }
}

[[gnu::target("avx2")]] inline __m256d StoredOffset(const Group& group, int axis) {
    return _mm256_load_pd(group.offset[axis]);
}

[[gnu::target("avx2")]] inline __m256i Word(const Group& group, int corner) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(group.gradient[corner]));
}

/// Last step for a group: the four contributions, summed in corner order.
[[gnu::target("avx2"), gnu::always_inline]] inline void Sum(const Group& group,
                                                            const GradientTables& tables,
                                                            float* out) {
    const Corner c0{_mm256_load_pd(group.u), _mm256_load_pd(group.v), _mm256_load_pd(group.w)};
    const __m256d g3 = _mm256_set1_pd(Noise::G3);
    const __m256d f3 = _mm256_set1_pd(Noise::F3);
    const __m256d half = _mm256_set1_pd(0.5);
    const Corner c1{_mm256_add_pd(_mm256_sub_pd(c0.u, StoredOffset(group, 0)), g3),
                    _mm256_add_pd(_mm256_sub_pd(c0.v, StoredOffset(group, 1)), g3),
                    _mm256_add_pd(_mm256_sub_pd(c0.w, StoredOffset(group, 2)), g3)};
    const Corner c2{_mm256_add_pd(_mm256_sub_pd(c0.u, StoredOffset(group, 3)), f3),
                    _mm256_add_pd(_mm256_sub_pd(c0.v, StoredOffset(group, 4)), f3),
                    _mm256_add_pd(_mm256_sub_pd(c0.w, StoredOffset(group, 5)), f3)};
    const Corner c3{_mm256_sub_pd(c0.u, half), _mm256_sub_pd(c0.v, half),
                    _mm256_sub_pd(c0.w, half)};
    __m256d sum = Contribution(c0, Word(group, 0), tables);
    sum = _mm256_add_pd(sum, Contribution(c1, Word(group, 1), tables));
    sum = _mm256_add_pd(sum, Contribution(c2, Word(group, 2), tables));
    sum = _mm256_add_pd(sum, Contribution(c3, Word(group, 3), tables));
    sum = _mm256_mul_pd(sum, _mm256_set1_pd(kGradientScale));
    _mm_storeu_ps(out, _mm_mul_ps(_mm256_cvtpd_ps(sum), _mm_set1_ps(32.0f)));
}

[[gnu::target("avx2")]] GradientTables LoadTables() {
    const GradientBytes& bytes = Bytes();
    GradientTables tables;
    for (int a = 0; a < 3; ++a) {
        tables.top[a] = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.top[a])));
    }
    return tables;
}

}  // namespace

[[gnu::target("avx2")]] void EvaluateNoiseAvx2(const std::uint8_t* inner,
                                               const std::uint64_t* gradientWord, const float* x,
                                               const float* y, const float* z, float* out,
                                               std::size_t count, float frequency, Vector3 offset) {
    const Scaling scaling{_mm_set1_ps(frequency), _mm_set1_ps(offset.x), _mm_set1_ps(offset.y),
                          _mm_set1_ps(offset.z)};
    const GradientTables tables = LoadTables();
    const auto groups = static_cast<std::ptrdiff_t>((count + 3) / 4);
    const auto whole = static_cast<std::ptrdiff_t>(count / 4);
    // The last few points padded to a whole group; the padding's results are dropped.
    alignas(16) float px[4] = {}, py[4] = {}, pz[4] = {}, last[4];
    const std::size_t left = count % 4;
    std::copy_n(x + 4 * whole, left, px);
    std::copy_n(y + 4 * whole, left, py);
    std::copy_n(z + 4 * whole, left, pz);
    Group ring[kRing];
    const auto step = [&](std::ptrdiff_t g) __attribute__((target("avx2"))) {
        if (g < groups) {
            Group& group = ring[g & (kRing - 1)];
            if (g < whole) {
                Locate(scaling, x + 4 * g, y + 4 * g, z + 4 * g, group);
            } else {
                Locate(scaling, px, py, pz, group);
            }
        }
        const std::ptrdiff_t h = g - kLag;
        if (h >= 0 && h < groups) {
            Hash(inner, gradientWord, ring[h & (kRing - 1)]);
        }
        const std::ptrdiff_t s = h - kLag;
        if (s >= 0) {
            Sum(ring[s & (kRing - 1)], tables, s < whole ? out + 4 * s : last);
        }
    };
    const std::ptrdiff_t end = groups + 2 * kLag;
    std::ptrdiff_t g = 0;
    for (; g < 2 * kLag; ++g) {
        step(g);
    }
    // Every stage busy and no padded group: no tests needed.
    for (; g < whole; ++g) {
        Locate(scaling, x + 4 * g, y + 4 * g, z + 4 * g, ring[g & (kRing - 1)]);
        Hash(inner, gradientWord, ring[(g - kLag) & (kRing - 1)]);
        Sum(ring[(g - 2 * kLag) & (kRing - 1)], tables, out + 4 * (g - 2 * kLag));
    }
    for (; g < end; ++g) {
        step(g);
    }
    std::copy_n(last, left, out + 4 * whole);
}

}  // namespace aero::PlanetGeneration::detail
