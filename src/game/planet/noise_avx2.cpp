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

/// The two top bytes of the double (±1.0 or 0.0) each gradient entry has on each axis: the
/// gradient becomes a double with two byte shuffles, no conversion.
struct GradientBytes {
    alignas(16) std::uint8_t high[3][16];
    alignas(16) std::uint8_t low[3][16];
};

const GradientBytes& Bytes() {
    static const GradientBytes bytes = [] {
        GradientBytes b{};
        for (std::size_t g = 0; g < Noise::Grad3.size(); ++g) {
            for (std::size_t axis = 0; axis < 3; ++axis) {
                const int value = Noise::Grad3[g][axis];
                // 1.0 is 0x3ff0 followed by zeros, −1.0 is 0xbff0 and so on.
                b.high[axis][g] = value == 0 ? 0x00 : value > 0 ? 0x3f : 0xbf;
                b.low[axis][g] = value == 0 ? 0x00 : 0xf0;
            }
        }
        return b;
    }();
    return bytes;
}

struct GradientTables {
    __m256i high[3];
    __m256i low[3];
};

[[gnu::target("avx2")]] inline __m256d Axis(const GradientTables& t, int axis, __m256i top,
                                            __m256i next) {
    return _mm256_castsi256_pd(_mm256_or_si256(_mm256_shuffle_epi8(t.high[axis], top),
                                               _mm256_shuffle_epi8(t.low[axis], next)));
}

[[gnu::target("avx2")]] inline __m256d Contribution(const Corner& c, __m128i gradient,
                                                    const GradientTables& t) {
    // Each 64-bit lane looks its entry up into its top byte and the byte below it.
    const __m256i entry = _mm256_cvtepu32_epi64(gradient);
    const __m256i top =
        _mm256_or_si256(_mm256_slli_epi64(entry, 56), _mm256_set1_epi64x(0x0080808080808080LL));
    const __m256i next =
        _mm256_or_si256(_mm256_slli_epi64(entry, 48),
                        _mm256_set1_epi64x(static_cast<long long>(0x8000808080808080ULL)));

    __m256d r = _mm256_sub_pd(_mm256_set1_pd(0.6), _mm256_mul_pd(c.u, c.u));
    r = _mm256_sub_pd(r, _mm256_mul_pd(c.v, c.v));
    r = _mm256_sub_pd(r, _mm256_mul_pd(c.w, c.w));
    const __m256d inside = _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_GT_OQ);
    r = _mm256_mul_pd(r, r);
    r = _mm256_mul_pd(r, r);
    __m256d dot = _mm256_mul_pd(Axis(t, 0, top, next), c.u);
    dot = _mm256_add_pd(dot, _mm256_mul_pd(Axis(t, 1, top, next), c.v));
    dot = _mm256_add_pd(dot, _mm256_mul_pd(Axis(t, 2, top, next), c.w));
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

/// Bits of a chunk key that hold the folded inner index (at most 257 × 257 − 1).
constexpr int kInnerBits = 17;

/// Points a chunk holds: the hash of a whole chunk runs as one scalar loop between the two
/// vector passes, so its loads overlap each other instead of stalling the vector work.
constexpr int kChunk = 64;

struct Chunk {
    alignas(32) double u[kChunk], v[kChunk], w[kChunk];
    /// Per corner and point: the folded inner index in the low bits, the outer table index
    /// above them, so the hash loop reads one word for both.
    alignas(16) std::int32_t key[4][kChunk];
    alignas(16) std::int32_t gradient[4][kChunk];
};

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

/// First pass over four points at `at`: the first corner and every corner's table indices.
[[gnu::target("avx2"), gnu::always_inline]] inline void Locate(const Scaling& scaling,
                                                               const float* xs, const float* ys,
                                                               const float* zs, Chunk& chunk,
                                                               int at) {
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
    _mm256_store_pd(chunk.u + at, c0.u);
    _mm256_store_pd(chunk.v + at, c0.v);
    _mm256_store_pd(chunk.w + at, c0.w);
    const Simplex o = Order(c0);

    // The outer index ii + offset, and the folded inner index (jj + offset) × 257 + kk + offset.
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i ii = _mm_and_si128(_mm256_cvtpd_epi32(i), byte);
    const __m128i jj = _mm_and_si128(_mm256_cvtpd_epi32(j), byte);
    const __m128i kk = _mm_and_si128(_mm256_cvtpd_epi32(k), byte);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i row = _mm_set1_epi32(kInnerSide);
    const __m128i base = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(jj, 8), jj), kk);
    const auto store = [&chunk, at](int corner, __m128i outer, __m128i innerIndex) {
        const __m128i key = _mm_or_si128(_mm_slli_epi32(outer, kInnerBits), innerIndex);
        _mm_store_si128(reinterpret_cast<__m128i*>(chunk.key[corner] + at), key);
    };
    store(0, ii, base);
    store(1, _mm_sub_epi32(ii, Narrow(o.i1)),
          _mm_add_epi32(base, _mm_add_epi32(_mm_and_si128(Narrow(o.j1), row),
                                            _mm_and_si128(Narrow(o.k1), one))));
    store(2, _mm_sub_epi32(ii, Narrow(o.i2)),
          _mm_add_epi32(base, _mm_add_epi32(_mm_and_si128(Narrow(o.j2), row),
                                            _mm_and_si128(Narrow(o.k2), one))));
    store(3, _mm_add_epi32(ii, one), _mm_add_epi32(base, _mm_add_epi32(row, one)));
}

/// Last pass over four points at `at`: the four contributions, summed in corner order.
[[gnu::target("avx2"), gnu::always_inline]] inline void Sum(const Chunk& chunk, int at,
                                                            const GradientTables& tables,
                                                            float* out) {
    const Corner c0{_mm256_load_pd(chunk.u + at), _mm256_load_pd(chunk.v + at),
                    _mm256_load_pd(chunk.w + at)};
    const Simplex o = Order(c0);
    const __m256d g3 = _mm256_set1_pd(Noise::G3);
    const __m256d f3 = _mm256_set1_pd(Noise::F3);
    const __m256d half = _mm256_set1_pd(0.5);
    const Corner c1{_mm256_add_pd(_mm256_sub_pd(c0.u, Offset(o.i1)), g3),
                    _mm256_add_pd(_mm256_sub_pd(c0.v, Offset(o.j1)), g3),
                    _mm256_add_pd(_mm256_sub_pd(c0.w, Offset(o.k1)), g3)};
    const Corner c2{_mm256_add_pd(_mm256_sub_pd(c0.u, Offset(o.i2)), f3),
                    _mm256_add_pd(_mm256_sub_pd(c0.v, Offset(o.j2)), f3),
                    _mm256_add_pd(_mm256_sub_pd(c0.w, Offset(o.k2)), f3)};
    const Corner c3{_mm256_sub_pd(c0.u, half), _mm256_sub_pd(c0.v, half),
                    _mm256_sub_pd(c0.w, half)};
    const auto gradient = [&chunk, at](int corner) {
        return _mm_load_si128(reinterpret_cast<const __m128i*>(chunk.gradient[corner] + at));
    };
    __m256d sum = Contribution(c0, gradient(0), tables);
    sum = _mm256_add_pd(sum, Contribution(c1, gradient(1), tables));
    sum = _mm256_add_pd(sum, Contribution(c2, gradient(2), tables));
    sum = _mm256_add_pd(sum, Contribution(c3, gradient(3), tables));
    _mm_storeu_ps(out, _mm_mul_ps(_mm256_cvtpd_ps(sum), _mm_set1_ps(32.0f)));
}

/// A whole chunk of `count` points (a multiple of 4, at most kChunk).
[[gnu::target("avx2")]] void EvaluateChunk(const std::uint8_t* inner,
                                           const std::uint8_t* gradientOf, const Scaling& scaling,
                                           const GradientTables& tables, const float* x,
                                           const float* y, const float* z, float* out, int count,
                                           Chunk& chunk) {
    for (int at = 0; at < count; at += 4) {
        Locate(scaling, x + at, y + at, z + at, chunk, at);
    }
    for (int corner = 0; corner < 4; ++corner) {
        const std::int32_t* key = chunk.key[corner];
        std::int32_t* gradient = chunk.gradient[corner];
        for (int n = 0; n < count; ++n) {
            const auto k = static_cast<std::uint32_t>(key[n]);
            gradient[n] = gradientOf[(k >> kInnerBits) + inner[k & ((1u << kInnerBits) - 1)]];
        }
    }
    for (int at = 0; at < count; at += 4) {
        Sum(chunk, at, tables, out + at);
    }
}

}  // namespace

[[gnu::target("avx2")]] void EvaluateNoiseAvx2(const std::uint8_t* inner,
                                               const std::uint8_t* gradientOf, const float* x,
                                               const float* y, const float* z, float* out,
                                               std::size_t count, float frequency, Vector3 offset) {
    const Scaling scaling{_mm_set1_ps(frequency), _mm_set1_ps(offset.x), _mm_set1_ps(offset.y),
                          _mm_set1_ps(offset.z)};
    const GradientBytes& bytes = Bytes();
    GradientTables tables;
    for (int a = 0; a < 3; ++a) {
        tables.high[a] = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.high[a])));
        tables.low[a] = _mm256_broadcastsi128_si256(
            _mm_load_si128(reinterpret_cast<const __m128i*>(bytes.low[a])));
    }
    Chunk chunk;
    std::size_t n = 0;
    for (; n + kChunk <= count; n += kChunk) {
        EvaluateChunk(inner, gradientOf, scaling, tables, x + n, y + n, z + n, out + n, kChunk,
                      chunk);
    }
    if (n < count) {
        // The last few points padded to whole registers; the padding's results are dropped.
        alignas(16) float px[kChunk] = {}, py[kChunk] = {}, pz[kChunk] = {}, result[kChunk];
        const std::size_t left = count - n;
        std::copy_n(x + n, left, px);
        std::copy_n(y + n, left, py);
        std::copy_n(z + n, left, pz);
        const int padded = static_cast<int>((left + 3) / 4 * 4);
        EvaluateChunk(inner, gradientOf, scaling, tables, px, py, pz, result, padded, chunk);
        std::copy_n(result, left, out + n);
    }
}

}  // namespace aero::PlanetGeneration::detail
