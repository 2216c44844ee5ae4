#include "engine/random/random.h"

#include <cmath>
#include <utility>

namespace aero {

namespace {

constexpr uint64_t SplitMix64(uint64_t& s) {
    s += 0x9E3779B97F4A7C15ull;
    uint64_t z = s;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr uint32_t Rotl(uint32_t v, int k) {
    return (v << k) | (v >> (32 - k));
}

struct Xoshiro128 {
    uint32_t s[4];

    static constexpr Xoshiro128 Seeded(uint64_t seed) {
        uint64_t sm = seed;
        uint64_t a = SplitMix64(sm);
        uint64_t b = SplitMix64(sm);
        Xoshiro128 g{{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                      static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)}};
        // The all-zero state is the one fixed point of the generator.
        if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) {
            g.s[0] = 1;
        }
        return g;
    }

    constexpr uint32_t Next() {
        uint32_t result = Rotl(s[1] * 5, 7) * 9;
        uint32_t t = s[1] << 9;
        s[2] ^= s[0];
        s[3] ^= s[1];
        s[1] ^= s[2];
        s[0] ^= s[3];
        s[2] ^= t;
        s[3] = Rotl(s[3], 11);
        return result;
    }
};

constinit Xoshiro128 gGenerator = Xoshiro128::Seeded(Random::DefaultSeed);

// One of the 2^24 evenly spaced values from -1 to 1, both included.
float Symmetric() {
    return 2.0f * Random::Value() - 1.0f;
}

}  // namespace

void Random::InitState(uint64_t seed) {
    gGenerator = Xoshiro128::Seeded(seed);
}

float Random::Value() {
    // 24 bits fit a float's significand exactly; dividing by 2^24 - 1 makes both ends reachable.
    return static_cast<float>(gGenerator.Next() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (minInclusive > maxInclusive) {
        std::swap(minInclusive, maxInclusive);
    }
    float u = Value();
    if (u == 1.0f) {
        return maxInclusive;
    }
    return Mathf::Clamp(minInclusive + (maxInclusive - minInclusive) * u, minInclusive,
                        maxInclusive);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // Multiply-and-shift with rejection of the biased low products (Lemire): exact uniformity.
    uint64_t m = static_cast<uint64_t>(gGenerator.Next()) * span;
    uint32_t low = static_cast<uint32_t>(m);
    if (low < span) {
        uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            m = static_cast<uint64_t>(gGenerator.Next()) * span;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(m >> 32));
}

Vector2 Random::InsideUnitCircle() {
    // Rejection from the square: only exact float arithmetic, unlike a polar draw whose sin/cos
    // differ between maths libraries.
    for (;;) {
        Vector2 p(Symmetric(), Symmetric());
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::InsideUnitSphere() {
    for (;;) {
        Vector3 p(Symmetric(), Symmetric(), Symmetric());
        if (p.SqrMagnitude() <= 1.0f) {
            return p;
        }
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 p(Symmetric(), Symmetric(), Symmetric());
        float sqr = p.SqrMagnitude();
        // Points near the centre have an unreliable direction; sqrt is correctly rounded.
        if (sqr <= 1.0f && sqr > 1e-6f) {
            return p / std::sqrt(sqr);
        }
    }
}

}  // namespace aero
