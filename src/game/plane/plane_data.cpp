#include "game/plane/plane_data.h"

#include "engine/math/mathf.h"
#include "game/flow/game_manager.h"
#include "game/plane/plane_controller.h"

namespace aero {

int PlaneData::fireRate() const {
    return Mathf::RoundToInt(60.f / bulletCooldownTime);
}

int PlaneData::missileRate() const {
    return Mathf::RoundToInt(60.f / missileCooldownTime);
}

void PlaneData::Interaction() const {
    if (GameManager::Instance == nullptr) {
        return;
    }
    if (PlaneController* plane = GameManager::Instance->activePlaneController.Get()) {
        plane->InstantiateNewPlane(*this);
    }
}

}  // namespace aero
