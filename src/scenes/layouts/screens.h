#pragma once

#include <vector>

#include "game/screens/view.h"

namespace aero {

/// Creates the root canvas of every full screen in the active scene, one per screen id.
std::vector<View> BuildScreens();

}  // namespace aero
