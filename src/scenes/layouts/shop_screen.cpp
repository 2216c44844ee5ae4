#include "scenes/layouts/screens.h"

namespace aero {

void BuildShopScreen(const ScreenSite&) {}

}  // namespace aero
