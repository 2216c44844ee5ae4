#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/random/random.h"
#include "engine/tween/tween.h"

namespace aero {

class RectTransform;
class Transform;

/// Small helpers shared across the game.
namespace ExtensionMethods {

/// A uniformly random element; an empty list is an error.
template <class T>
const T& RandomItem(std::span<const T> list) {
    if (list.empty()) {
        throw std::out_of_range("Cannot select a random item from an empty list");
    }
    return list[static_cast<std::size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

template <class T>
const T& RandomItem(const std::vector<T>& list) {
    return RandomItem(std::span<const T>(list));
}

/// "hh:mm:ss" of a duration rounded to the millisecond; whole days are dropped.
std::string SecondsToTimeFormat(float seconds);

void SetScaleZero(Transform& node);
/// Scale 0, then tween to 1 over `time` seconds.
Tween PopUpAnimation(Transform& node, float time);
/// Activates the rectangle's object first.
Tween PopUpAnimation(RectTransform& rect, float time);
/// Tweens the scale to 0, then deactivates the rectangle's object.
Tween ScaleDownClose(RectTransform& rect, float time);

}  // namespace ExtensionMethods
}  // namespace aero
