#include "scenes/scenery/cloud_shadow_drift.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/time/time.h"

namespace aero {

void CloudShadowDrift::Update() {
    elapsed_ += Time::DeltaTime();
    const auto& children = transform().Children();
    const std::size_t count = std::min(children.size(), shadows.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CloudShadows::Shadow& shadow = shadows[i];
        const Quaternion turn = CloudShadows::DriftTurn(shadow, windAxis, elapsed_);
        children[i]->SetPositionAndRotation(turn * shadow.position, turn * shadow.rotation);
    }
}

}  // namespace aero
