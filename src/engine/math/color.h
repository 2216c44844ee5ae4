/*
 * A small colour value usable in constant expressions, with blending, comparison and a text form
 * for streams.
 */
#pragma once

#include <ostream>

#include "engine/math/mathf.h"

namespace aero {

/// Linear RGBA, each channel nominally in [0, 1].
struct Color {
    // The defaults make Color() opaque white, equal to White().
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.f)
        : r(red), g(green), b(blue), a(alpha) {}

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    // Transparent black, so halfway from here to White() is half-transparent grey, (0.5, 0.5, 0.5,
    // 0.5).
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    /// t is clamped to [0, 1].
    static constexpr Color Lerp(Color from, Color to, float t) {
        t = Mathf::Clamp01(t);
        // Alpha blends like the other channels: from 0.2 to 0.6 at t = 0.25 gives 0.3.
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
                from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Compares channels exactly, with no tolerance for rounding in computed colours.
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Color& c) {
    return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ')';
}

}  // namespace aero
