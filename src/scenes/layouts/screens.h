#pragma once

#include <vector>

#include "game/screens/canvas_id.h"
#include "game/screens/view.h"

namespace aero {

struct BackendAssets;
class GameEvents;
class GameloopData;
class PlaneDataList;
class Transform;

/// The scene's shared assets that every screen builder may use.
struct ScreenAssets {
    GameEvents& events;
    GameloopData& run;
    BackendAssets& backend;
    const PlaneDataList& planes;
};

/// What a screen builder is given: its screen's canvas and the scene's shared assets.
struct ScreenSite {
    Transform& screen;
    GameEvents& events;
    GameloopData& run;
    /// The profile, catalog and inventory caches the backend manager fills.
    BackendAssets& backend;
    const PlaneDataList& planes;
};

// One builder per line of AERO_SCREENS, each defined in its screen's own file.
#define AERO_DECLARE_SCREEN_BUILDER(id, value, canvas, builder) \
    void builder(const ScreenSite& site);
AERO_SCREENS(AERO_DECLARE_SCREEN_BUILDER)
#undef AERO_DECLARE_SCREEN_BUILDER

/// Creates the root canvas of every full screen in the active scene, in table order.
std::vector<View> BuildScreens();
/// Fills each screen of `screens` with its builder, in table order.
void FillScreens(const std::vector<View>& screens, const ScreenAssets& assets);
/// The canvas of `id` among `screens`; std::logic_error when none is listed.
Transform& ScreenRoot(const std::vector<View>& screens, CanvasID id);

}  // namespace aero
