#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/math/vector2.h"

namespace aero::detail {

/// A binding made of parts: "2DVector" (parts up, down, left, right; value (right - left,
/// up - down), not normalized) or "1DAxis" (parts negative, positive; value positive - negative).
/// A part's value is how far its control is actuated; a part with no binding reads 0.
struct InputComposite {
    enum class Kind { Vector2D, Axis1D };
    static constexpr int kMaxParts = 4;

    Kind kind = Kind::Vector2D;

    /// "2DVector" (or "Dpad"), "1DAxis" (or "Axis"); std::invalid_argument otherwise.
    static InputComposite Parse(std::string_view path);

    bool IsVector() const { return kind == Kind::Vector2D; }
    /// The part's index, case-insensitive, or -1.
    int PartIndex(std::string_view name) const;
    /// "up, down, left, right", for messages.
    std::string PartNames() const;
    const char* Name() const { return IsVector() ? "2DVector" : "1DAxis"; }
    /// A 1DAxis value is x.
    Vector2 Combine(const std::array<float, kMaxParts>& parts) const;
};

}  // namespace aero::detail
