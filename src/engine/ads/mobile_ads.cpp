/*
 * Passes the callback to the current engine's ad network; std::logic_error comes out when it has
 * none.
 */
#include "engine/ads/mobile_ads.h"

#include <utility>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"

namespace aero {

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    Engine::Current().Service<AdsService>().Network().Initialize(std::move(onComplete));
}

}  // namespace aero
