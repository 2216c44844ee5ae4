/*
 * Reduces each plane to one power figure and sorts the planes by it.
 */
#include "game/plane/plane_data_list.h"

#include <algorithm>

namespace aero {

// Both cooldowns must be non-zero. Speed 220, health 100, turn rate 75, two bullets every 0.5 s
// and a missile every 20 s give 320, 395, + 4 = 399, + 3 = 402.
float PlaneDataList::Power(const PlaneData& data) {
    const float a = data.maxForwardSpeed + static_cast<float>(data.maxHealth);
    const float b = data.yRotationSpeed + a;
    const float c = (1.f / data.bulletCooldownTime) * static_cast<float>(data.numberOfBulletFired);
    const float d = b + c;
    return (60.f / data.missileCooldownTime) + d;
}

void PlaneDataList::orderPlaneData() {
    listOrderByPowers.clear();
    std::vector<ListOrderByPower> ranked;
    ranked.reserve(list.size());
    for (const auto& data : list) {
        ranked.emplace_back(Power(*data), data);
    }
    std::stable_sort(
        ranked.begin(), ranked.end(),
        [](const ListOrderByPower& a, const ListOrderByPower& b) { return a.power < b.power; });
    listOrderByPowers = std::move(ranked);
}

}  // namespace aero
