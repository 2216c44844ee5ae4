/*
 * Turns a time into a colour by binary search over two sorted key lists. SetKeys puts times into
 * [0, 1] and in ascending order, and Evaluate's search relies on both; the key constructor and
 * TwoColor go through it too. Evaluate searches the colour and alpha lists separately, since their
 * keys may lie at different times, and joins the results last.
 */
#include "engine/render/gradient.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace aero {

namespace {

// Index of the first key whose time is >= t, or keys.size() when t lies past the last key.
template <class Key>
std::size_t FirstAtOrAfter(const std::vector<Key>& keys, float t) {
    auto it = std::lower_bound(keys.begin(), keys.end(), t,
                               [](const Key& key, float value) { return key.time < value; });
    return static_cast<std::size_t>(it - keys.begin());
}

// Where between keys[i - 1] and keys[i] the time t lies, for Blend mode.
template <class Key>
float Between(const std::vector<Key>& keys, std::size_t i, float t) {
    float span = keys[i].time - keys[i - 1].time;
    // Evaluate passes the first key at or after t with i > 0, so t lies past keys[i - 1] and the
    // result is above 0 and at most 1: keys at 0.25 and 0.75 give 0.5 for t = 0.5.
    return span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

Gradient Gradient::TwoColor(Color from, Color to) {
    return Gradient({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<ColorKey> colorKeys, std::vector<AlphaKey> alphaKeys) {
    auto clampTime = [](auto& key) {
        // A NaN time compares false with everything, which would break the ordering that the sort
        // and the search need.
        key.time = std::isnan(key.time) ? 0.0f : Mathf::Clamp01(key.time);
    };
    auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
    std::for_each(colorKeys.begin(), colorKeys.end(), clampTime);
    std::for_each(alphaKeys.begin(), alphaKeys.end(), clampTime);
    // Stability lets two keys at one time form a hard edge: at that time the first one's value
    // holds, just past it blending starts from the second.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

Color Gradient::Evaluate(float t) const {
    t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
    Color rgb = Color::White();
    if (!colorKeys_.empty()) {
        std::size_t i = FirstAtOrAfter(colorKeys_, t);
        if (i == colorKeys_.size()) {
            rgb = colorKeys_.back().color;
        } else if (i == 0 || mode == Mode::Fixed) {
            // With i == 0 there is no left neighbour to blend from. In Fixed mode, keys at 0.5 and
            // 1 give the second key's colour for t = 0.6.
            rgb = colorKeys_[i].color;
        } else {
            rgb = Color::Lerp(colorKeys_[i - 1].color, colorKeys_[i].color,
                              Between(colorKeys_, i, t));
        }
    }
    float alpha = 1.0f;
    if (!alphaKeys_.empty()) {
        std::size_t i = FirstAtOrAfter(alphaKeys_, t);
        if (i == alphaKeys_.size()) {
            alpha = alphaKeys_.back().alpha;
        } else if (i == 0 || mode == Mode::Fixed) {
            alpha = alphaKeys_[i].alpha;
        } else {
            alpha = Mathf::Lerp(alphaKeys_[i - 1].alpha, alphaKeys_[i].alpha,
                                Between(alphaKeys_, i, t));
        }
    }
    return rgb.WithAlpha(alpha);
}

}  // namespace aero
