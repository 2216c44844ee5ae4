#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ads/initialization_status.h"
#include "engine/ads/rewarded_ad_client.h"

namespace aero {

/// A rewarded-video ad network as the engine reaches it: the sandbox on a desktop, a real
/// network's SDK behind the same calls elsewhere.
class IAdNetwork {
  public:
    virtual ~IAdNetwork() = default;
    /// Main thread. `onComplete` may run on any thread, once, after Initialize returns.
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    /// Main thread: one rewarded ad for the ad unit, not loaded yet.
    virtual std::unique_ptr<IRewardedAdClient> CreateRewardedAd(const std::string& adUnitId) = 0;
    /// Late in every frame and again at the start of the next, before its hand-offs run: waits
    /// for work given to the network's own threads, so what they hand over is in by then.
    virtual void Settle() {}
    /// At the start of every frame, on the main thread, after the hand-offs of
    /// MobileAdsEventExecutor: reports what became due.
    virtual void Update() {}
};

}  // namespace aero
