/*
 * Makes a click on this object's Button show canvasToSwitchTo, looking up the CanvasManager
 * instance at click time.
 */
#include "ui/canvas_switch_button.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "ui/canvas_manager.h"

namespace aero {

void CanvasSwitchButton::Start() {
    gameObject().GetComponent<Button>()->onClick.AddListener(
        [this] { CanvasManager::instance->Show(canvasToSwitchTo); });
}

}  // namespace aero
