#include "scenes/layouts/screens.h"

namespace aero {

void BuildInventoryScreen(const ScreenSite&) {}

}  // namespace aero
