#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/vector3.h"

namespace aero::PlanetGeneration {

/// Three-dimensional simplex noise over a seeded copy of the improved-Perlin permutation. Values
/// lie roughly in [-1, 1]. Evaluation only reads the object's own table, so one object may be
/// evaluated from many threads at once.
class Noise {
  public:
    /// How a batch is evaluated. Both give Evaluate(point)'s results bit for bit.
    enum class Path {
        /// One point after another through Evaluate(point).
        Reference,
        /// Four points per AVX2 register; needs a processor with AVX2.
        Vector,
    };

    static constexpr int RandomSize = 256;
    static constexpr double F3 = 1.0 / 3.0;
    static constexpr double G3 = 1.0 / 6.0;

    /// The permutation of 0–255, unpacked once from its 1024 little-endian bytes.
    static const std::array<std::int32_t, RandomSize>& Source();
    static const std::array<std::array<int, 3>, 12> Grad3;

    Noise() : Noise(0) {}
    explicit Noise(int seed);

    float Evaluate(Vector3 point) const;
    /// Noise at count points given as separate coordinate arrays, on the fastest path this
    /// processor offers.
    void Evaluate(const float* x, const float* y, const float* z, float* out,
                  std::size_t count) const;
    /// As above on the given path; Path::Vector falls back to Reference without AVX2.
    void Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count,
                  Path path) const;
    /// Noise at each point × frequency + offset (worked out in float as Vector3 does), on the
    /// fastest path: one octave of a noise filter.
    void Evaluate(const float* x, const float* y, const float* z, float* out, std::size_t count,
                  float frequency, Vector3 offset) const;

    /// True when this processor runs Path::Vector.
    static bool VectorPathAvailable();

    static double Dot(const std::array<int, 3>& g, double x, double y, double z);
    /// Writes value's four little-endian bytes into buffer (a shorter one is first replaced by
    /// four bytes) and returns it.
    static std::vector<std::uint8_t>& UnpackLittleUint32(int value,
                                                         std::vector<std::uint8_t>& buffer);

    /// Entry index (0–511) of the hash table.
    int RandomEntry(int index) const { return _random[static_cast<std::size_t>(index)]; }

  private:
    void Randomize(int seed);

    std::vector<std::int32_t> _random;
    /// For every n the gradient a hashed corner ends at, _random[n] % 12, in the top byte of a
    /// 64-bit word whose other bytes are 0x80: the vector path's byte shuffle index for it.
    std::array<std::uint64_t, 2 * RandomSize> gradientWord_{};
    /// The hash's two inner steps in one: entry j × 257 + k is _random[j + _random[k]], for j
    /// and k from 0 to 256 (a cell index plus a corner offset); shared by every Noise of the
    /// same seed byte and never freed.
    const std::vector<std::uint8_t>* inner_ = nullptr;
};

namespace detail {

/// Rows and columns of Noise's folded inner hash table.
inline constexpr int kInnerSide = Noise::RandomSize + 1;

/// The AVX2 batch over the folded inner hash table and the gradient word of every outer entry,
/// at each point × frequency + offset; any count.
void EvaluateNoiseAvx2(const std::uint8_t* inner, const std::uint64_t* gradientWord, const float* x,
                       const float* y, const float* z, float* out, std::size_t count,
                       float frequency, Vector3 offset);

}  // namespace detail

}  // namespace aero::PlanetGeneration
