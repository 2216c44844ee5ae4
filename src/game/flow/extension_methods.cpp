#include "game/flow/extension_methods.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"

namespace aero::ExtensionMethods {
namespace {

/// At least two digits, zero-padded; a negative component keeps its sign in front.
std::string TwoDigits(std::int64_t value) {
    const std::int64_t magnitude = std::llabs(value);
    std::string digits = std::to_string(magnitude);
    if (digits.size() < 2) {
        digits.insert(0, "0");
    }
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string SecondsToTimeFormat(float seconds) {
    // Rounded in double precision to the nearest millisecond, halves away from zero.
    double rounded = std::round(static_cast<double>(seconds) * 1000.0);
    // Beyond any real duration; kept finite so the conversion below stays defined.
    constexpr double kLimit = 4.0e18;
    rounded = std::isnan(rounded) ? 0.0 : std::fmax(-kLimit, std::fmin(kLimit, rounded));
    const auto milliseconds = static_cast<std::int64_t>(rounded);
    const std::int64_t hours = milliseconds / 3'600'000 % 24;
    const std::int64_t minutes = milliseconds / 60'000 % 60;
    const std::int64_t wholeSeconds = milliseconds / 1000 % 60;
    return TwoDigits(hours) + ":" + TwoDigits(minutes) + ":" + TwoDigits(wholeSeconds);
}

void SetScaleZero(Transform& node) {
    node.SetLocalScale(Vector3::Zero());
}

Tween PopUpAnimation(Transform& node, float time) {
    node.SetLocalScale(Vector3::Zero());
    return Tweens::Scale(node, Vector3::One(), time);
}

Tween PopUpAnimation(RectTransform& rect, float time) {
    rect.gameObject().SetActive(true);
    rect.SetLocalScale(Vector3::Zero());
    return Tweens::Scale(rect, Vector3::One(), time);
}

Tween ScaleDownClose(RectTransform& rect, float time) {
    Ref<GameObject> object = &rect.gameObject();
    return Tweens::Scale(rect, Vector3::Zero(), time).OnComplete([object] {
        if (GameObject* target = object.Get()) {
            target->SetActive(false);
        }
    });
}

}  // namespace aero::ExtensionMethods
