#include "scenes/scenery/cloud_shadow_drift.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace aero {
namespace {

/// Component by component, zero where the scale is zero, as Transform undoes a scale.
Vector3 Unscale(Vector3 v, Vector3 by) {
    auto safe = [](float a, float b) { return b == 0.f ? 0.f : a / b; };
    return {safe(v.x, by.x), safe(v.y, by.y), safe(v.z, by.z)};
}

}  // namespace

void CloudShadowDrift::Update() {
    elapsed_ += Time::DeltaTime();
    Transform& self = transform();
    const auto& children = self.Children();
    const std::size_t count = std::min(children.size(), shadows.size());
    // Under no parent the children's local values are what SetPositionAndRotation would store,
    // with this object's inverse turn worked out once a frame instead of twice a shadow.
    const bool root = self.Parent() == nullptr;
    const Quaternion inverse = Quaternion::Inverse(self.LocalRotation());
    const Vector3 origin = self.LocalPosition();
    const Vector3 scale = self.LocalScale();
    Quaternion turn;
    for (std::size_t i = 0; i < count; ++i) {
        const CloudShadows::Shadow& shadow = shadows[i];
        // The shadows of a band come together and share its turn rate, so its turn is the same.
        if (i == 0 || std::bit_cast<std::uint32_t>(shadow.angularSpeed) !=
                          std::bit_cast<std::uint32_t>(shadows[i - 1].angularSpeed)) {
            turn = CloudShadows::DriftTurn(shadow, windAxis, elapsed_);
        }
        const Vector3 position = turn * shadow.position;
        const Quaternion rotation = turn * shadow.rotation;
        Transform& child = *children[i];
        if (root) {
            child.SetLocalPosition(Unscale(inverse * (position - origin), scale));
            child.SetLocalRotation(inverse * rotation);
        } else {
            child.SetPositionAndRotation(position, rotation);
        }
    }
}

}  // namespace aero
