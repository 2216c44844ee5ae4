#pragma once

#include <functional>

#include "engine/ads/initialization_status.h"

namespace aero {

/// The ad client's entry point, on the current engine's AdsService.
class MobileAds {
  public:
    /// Main thread. Starts the network; `onComplete` runs once it is up, possibly on another
    /// thread — hand work on with MobileAdsEventExecutor::ExecuteInUpdate.
    static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
};

}  // namespace aero
