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

[[gnu::target("avx2")]] inline __m256d Contribution(const Corner& c, __m128i gradient) {
    // Grad3 by bits: entries 0–7 have x = ±1 by bit 0; 0–3 have y = ±1 by bit 1 and z = 0;
    // 4–7 have y = 0 and z = ±1 by bit 1; 8–11 have x = 0, y = ±1 by bit 0, z = ±1 by bit 1.
    const __m128i one = _mm_set1_epi32(1);
    const __m128i below8 = _mm_cmpgt_epi32(_mm_set1_epi32(8), gradient);
    const __m128i below4 = _mm_cmpgt_epi32(_mm_set1_epi32(4), gradient);
    const __m128i sign0 = _mm_sub_epi32(one, _mm_slli_epi32(_mm_and_si128(gradient, one), 1));
    const __m128i sign1 = _mm_sub_epi32(one, _mm_and_si128(gradient, _mm_set1_epi32(2)));
    const __m128i gx = _mm_and_si128(below8, sign0);
    const __m128i gy = _mm_or_si128(_mm_and_si128(below4, sign1), _mm_andnot_si128(below8, sign0));
    const __m128i gz = _mm_andnot_si128(below4, sign1);

    __m256d r = _mm256_sub_pd(_mm256_set1_pd(0.6), _mm256_mul_pd(c.u, c.u));
    r = _mm256_sub_pd(r, _mm256_mul_pd(c.v, c.v));
    r = _mm256_sub_pd(r, _mm256_mul_pd(c.w, c.w));
    const __m256d inside = _mm256_cmp_pd(r, _mm256_setzero_pd(), _CMP_GT_OQ);
    r = _mm256_mul_pd(r, r);
    r = _mm256_mul_pd(r, r);
    __m256d dot = _mm256_mul_pd(_mm256_cvtepi32_pd(gx), c.u);
    dot = _mm256_add_pd(dot, _mm256_mul_pd(_mm256_cvtepi32_pd(gy), c.v));
    dot = _mm256_add_pd(dot, _mm256_mul_pd(_mm256_cvtepi32_pd(gz), c.w));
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

[[gnu::target("avx2")]] void EvaluateFour(const std::uint8_t* inner, const std::uint8_t* gradientOf,
                                          const Scaling& scaling, const float* xs, const float* ys,
                                          const float* zs, float* out) {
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

    const __m256d xy = _mm256_cmp_pd(c0.u, c0.v, _CMP_GE_OQ);
    const __m256d yz = _mm256_cmp_pd(c0.v, c0.w, _CMP_GE_OQ);
    const __m256d xz = _mm256_cmp_pd(c0.u, c0.w, _CMP_GE_OQ);
    const __m256d all = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    const __m256d i1 = _mm256_and_pd(xy, _mm256_or_pd(yz, xz));
    const __m256d j1 = _mm256_andnot_pd(xy, yz);
    const __m256d k1 = _mm256_andnot_pd(_mm256_or_pd(i1, j1), all);
    const __m256d i2 = _mm256_or_pd(xy, _mm256_and_pd(yz, xz));
    const __m256d j2 = _mm256_or_pd(_mm256_andnot_pd(xy, all), yz);
    const __m256d k2 = _mm256_andnot_pd(_mm256_and_pd(yz, _mm256_or_pd(xy, xz)), all);

    // Table indices of every corner, worked out four lanes at a time: the outer index
    // ii + offset, and the folded inner index (jj + offset) × 257 + kk + offset.
    const __m128i byte = _mm_set1_epi32(255);
    const __m128i ii = _mm_and_si128(_mm256_cvtpd_epi32(i), byte);
    const __m128i jj = _mm_and_si128(_mm256_cvtpd_epi32(j), byte);
    const __m128i kk = _mm_and_si128(_mm256_cvtpd_epi32(k), byte);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i row = _mm_set1_epi32(kInnerSide);
    const __m128i base = _mm_add_epi32(_mm_add_epi32(_mm_slli_epi32(jj, 8), jj), kk);
    alignas(16) std::int32_t outer[4][4];
    alignas(16) std::int32_t innerIndex[4][4];
    const auto store = [](std::int32_t* to, __m128i value) {
        _mm_store_si128(reinterpret_cast<__m128i*>(to), value);
    };
    store(outer[0], ii);
    store(outer[1], _mm_sub_epi32(ii, Narrow(i1)));
    store(outer[2], _mm_sub_epi32(ii, Narrow(i2)));
    store(outer[3], _mm_add_epi32(ii, one));
    store(innerIndex[0], base);
    store(innerIndex[1], _mm_add_epi32(base, _mm_add_epi32(_mm_and_si128(Narrow(j1), row),
                                                           _mm_and_si128(Narrow(k1), one))));
    store(innerIndex[2], _mm_add_epi32(base, _mm_add_epi32(_mm_and_si128(Narrow(j2), row),
                                                           _mm_and_si128(Narrow(k2), one))));
    store(innerIndex[3], _mm_add_epi32(base, _mm_add_epi32(row, one)));

    // The hash walks the tables lane by lane; the vector units meanwhile work out the corners.
    // The gradients are put together in registers: a wide load of narrow stores would wait.
    const auto gradients = [&](int c) {
        const auto g = [&](int lane) {
            return static_cast<int>(gradientOf[outer[c][lane] + inner[innerIndex[c][lane]]]);
        };
        return _mm_setr_epi32(g(0), g(1), g(2), g(3));
    };

    const __m256d g3 = _mm256_set1_pd(Noise::G3);
    const __m256d f3 = _mm256_set1_pd(Noise::F3);
    const __m256d half = _mm256_set1_pd(0.5);
    const Corner c1{_mm256_add_pd(_mm256_sub_pd(c0.u, Offset(i1)), g3),
                    _mm256_add_pd(_mm256_sub_pd(c0.v, Offset(j1)), g3),
                    _mm256_add_pd(_mm256_sub_pd(c0.w, Offset(k1)), g3)};
    const Corner c2{_mm256_add_pd(_mm256_sub_pd(c0.u, Offset(i2)), f3),
                    _mm256_add_pd(_mm256_sub_pd(c0.v, Offset(j2)), f3),
                    _mm256_add_pd(_mm256_sub_pd(c0.w, Offset(k2)), f3)};
    const Corner c3{_mm256_sub_pd(c0.u, half), _mm256_sub_pd(c0.v, half),
                    _mm256_sub_pd(c0.w, half)};

    __m256d sum = Contribution(c0, gradients(0));
    sum = _mm256_add_pd(sum, Contribution(c1, gradients(1)));
    sum = _mm256_add_pd(sum, Contribution(c2, gradients(2)));
    sum = _mm256_add_pd(sum, Contribution(c3, gradients(3)));
    _mm_storeu_ps(out, _mm_mul_ps(_mm256_cvtpd_ps(sum), _mm_set1_ps(32.0f)));
}

}  // namespace

[[gnu::target("avx2")]] void EvaluateNoiseAvx2(const std::uint8_t* inner,
                                               const std::uint8_t* gradientOf, const float* x,
                                               const float* y, const float* z, float* out,
                                               std::size_t count, float frequency, Vector3 offset) {
    const Scaling scaling{_mm_set1_ps(frequency), _mm_set1_ps(offset.x), _mm_set1_ps(offset.y),
                          _mm_set1_ps(offset.z)};
    std::size_t n = 0;
    for (; n + 4 <= count; n += 4) {
        EvaluateFour(inner, gradientOf, scaling, x + n, y + n, z + n, out + n);
    }
    if (n < count) {
        // The last few points padded to a full register; the padding's results are dropped.
        float px[4] = {}, py[4] = {}, pz[4] = {}, result[4];
        const std::size_t left = count - n;
        std::copy_n(x + n, left, px);
        std::copy_n(y + n, left, py);
        std::copy_n(z + n, left, pz);
        EvaluateFour(inner, gradientOf, scaling, px, py, pz, result);
        std::copy_n(result, left, out + n);
    }
}

}  // namespace aero::PlanetGeneration::detail
