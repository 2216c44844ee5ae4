#include "scenes/layouts/screens.h"

namespace aero {

void BuildCoinGemShopScreen(const ScreenSite&) {}

}  // namespace aero
