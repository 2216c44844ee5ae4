#include "scenes/layouts/screens.h"

namespace aero {

void BuildEndScreen(const ScreenSite&) {}

}  // namespace aero
