#pragma once

#include <xmmintrin.h>

#include <cmath>
#include <cstddef>
#include <cstring>

namespace aero::PlanetGeneration::detail {

/// Four floats worked on at once with the processor's baseline vector instructions. Every
/// operation is the float operation lane by lane, so results are those of the plain loop.
using Float4 = float __attribute__((vector_size(16)));

template <typename T>
T Load(const float* from) {
    T value;
    std::memcpy(&value, from, sizeof(T));
    return value;
}

template <typename T>
void Store(float* to, T value) {
    std::memcpy(to, &value, sizeof(T));
}

inline float Select(bool condition, float yes, float no) {
    return condition ? yes : no;
}

template <typename Mask>
Float4 Select(Mask condition, Float4 yes, Float4 no) {
    return condition ? yes : no;
}

/// Mathf::Clamp01 on either type: below 0 gives 0, above 1 gives 1, anything else (−0 too) itself.
template <typename T>
T Clamp01(T v) {
    return Select(v < 0.0f, T{} + 0.0f, Select(v > 1.0f, T{} + 1.0f, v));
}

inline float Abs(float v) {
    return std::fabs(v);
}

inline Float4 Abs(Float4 v) {
    using Bits = int __attribute__((vector_size(16)));
    const Bits magnitude = {0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff};
    return reinterpret_cast<Float4>(reinterpret_cast<Bits>(v) & magnitude);
}

inline float Sqrt(float v) {
    return std::sqrt(v);
}

inline Float4 Sqrt(Float4 v) {
    return reinterpret_cast<Float4>(_mm_sqrt_ps(reinterpret_cast<__m128>(v)));
}

inline bool Any(bool condition) {
    return condition;
}

template <typename Mask>
bool Any(Mask condition) {
    return _mm_movemask_ps(reinterpret_cast<__m128>(condition)) != 0;
}

/// Calls step.operator()<Float4>(i) for each whole four of [0, count), then
/// step.operator()<float>(i) for each point left over.
template <typename Step>
void ForLanes(std::size_t count, Step&& step) {
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4) {
        step.template operator()<Float4>(i);
    }
    for (; i < count; ++i) {
        step.template operator()<float>(i);
    }
}

}  // namespace aero::PlanetGeneration::detail
