/*
 * Expands the AERO_SCREENS table twice: first to create one canvas per entry, then to run each
 * entry's builder on its canvas. BuildScreens must come first, because FillScreens looks every
 * canvas up by id in the list it returned.
 */
#include "scenes/layouts/screens.h"

#include <stdexcept>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace aero {

std::vector<View> BuildScreens() {
    std::vector<View> views;
#define AERO_MAKE_SCREEN(id, value, canvas, builder) \
    views.push_back({CanvasID::id, CreateUIObject(canvas)->AddComponent<Canvas>()});
    AERO_SCREENS(AERO_MAKE_SCREEN)
#undef AERO_MAKE_SCREEN
    return views;
}

void FillScreens(const std::vector<View>& screens, const ScreenAssets& assets) {
#define AERO_FILL_SCREEN(id, value, canvas, builder)                                 \
    builder(ScreenSite{ScreenRoot(screens, CanvasID::id), assets.events, assets.run, \
                       assets.backend, assets.planes});
    AERO_SCREENS(AERO_FILL_SCREEN)
#undef AERO_FILL_SCREEN
}

Transform& ScreenRoot(const std::vector<View>& screens, CanvasID id) {
    for (const View& view : screens) {
        if (view.id == id) {
            return view.canvas->transform();
        }
    }
    // Reached when the list lacks the id, as an empty list would. Throwing here stops a builder
    // from running without a canvas.
    throw std::logic_error("no screen is listed for canvas id " +
                           std::to_string(static_cast<int>(id)));
}

}  // namespace aero
