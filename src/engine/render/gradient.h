#pragma once

#include <vector>

#include "engine/math/color.h"

namespace aero {

/// A colour ramp over [0, 1] from colour keys (rgb) and alpha keys, evaluated separately and
/// combined. Before the first key a channel holds the first key's value, after the last the last's.
/// With no colour keys the colour is white; with no alpha keys the alpha is 1.
class Gradient {
  public:
    struct ColorKey {
        Color color;  // its alpha is ignored
        float time = 0.0f;
    };
    struct AlphaKey {
        float alpha = 1.0f;
        float time = 0.0f;
    };
    enum class Mode {
        /// Linear between neighbouring keys.
        Blend,
        /// Steps: the value of the first key at or after t.
        Fixed,
    };

    Gradient() = default;
    Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    /// From `from` at 0 to `to` at 1, alpha included.
    static Gradient TwoColor(Color from, Color to);

    /// Key times are clamped to [0, 1] and sorted; keys at equal times keep their order.
    void SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys);
    const std::vector<ColorKey>& ColorKeys() const { return colorKeys_; }
    const std::vector<AlphaKey>& AlphaKeys() const { return alphaKeys_; }

    /// t is clamped to [0, 1].
    Color Evaluate(float t) const;

    Mode mode = Mode::Blend;

  private:
    std::vector<ColorKey> colorKeys_;
    std::vector<AlphaKey> alphaKeys_;
};

}  // namespace aero
