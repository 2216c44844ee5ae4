/*
 * Puts a record into flight through the game manager's active plane; without a manager or plane it
 * does nothing.
 */
#include "game/manager/game_manager.h"
#include "game/plane/plane_controller.h"
#include "game/plane/plane_data.h"

namespace aero {

void PlaneData::Interaction() const {
    if (GameManager::Instance == nullptr) {
        return;
    }
    if (PlaneController* plane = GameManager::Instance->activePlaneController.Get()) {
        plane->InstantiateNewPlane(*this);
    }
}

}  // namespace aero
