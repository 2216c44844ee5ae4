/*
 * Makes a button's click show a screen; manager and target are read at the click, not at Start.
 */
#include "game/screens/canvas_switch_button.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/screens/canvas_manager.h"

namespace aero {

void CanvasSwitchButton::Start() {
    gameObject().GetComponent<Button>()->onClick.AddListener(
        [this] { CanvasManager::instance->Show(canvasToSwitchTo); });
}

}  // namespace aero
