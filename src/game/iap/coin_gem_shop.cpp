/*
 * Connects the gem shop's back button, when one is set, to the canvas manager's Back.
 */
#include "game/iap/coin_gem_shop.h"

#include "game/screens/canvas_manager.h"

namespace aero {

void CoinGemShop::Start() {
    if (backButton) {
        backButton->onClick.AddListener(this, &CoinGemShop::Back);
    }
}

void CoinGemShop::Back() {
    if (CanvasManager* screens = CanvasManager::instance) {
        screens->Back();
    }
}

}  // namespace aero
