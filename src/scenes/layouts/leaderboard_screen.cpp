#include "scenes/layouts/screens.h"

namespace aero {

void BuildLeaderboardScreen(const ScreenSite&) {}

}  // namespace aero
