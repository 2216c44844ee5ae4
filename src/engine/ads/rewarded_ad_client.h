#pragma once

#include "engine/ads/ad_error.h"
#include "engine/ads/ad_request.h"
#include "engine/ads/reward.h"

namespace aero {

/// What a network's rewarded ad reports. Every call comes on the main thread.
class IRewardedAdClientListener {
  public:
    virtual ~IRewardedAdClientListener() = default;
    virtual void AdLoaded() = 0;
    virtual void AdFailedToLoad(const AdError& error) = 0;
    virtual void AdFailedToShow(const AdError& error) = 0;
    /// The player watched to the end; comes before AdClosed.
    virtual void UserEarnedReward(const Reward& reward) = 0;
    virtual void AdClosed() = 0;
};

/// One rewarded ad as a network serves it: the side RewardedAd drives. Main thread only.
class IRewardedAdClient {
  public:
    virtual ~IRewardedAdClient() = default;
    /// The listener stays set for the client's whole life.
    virtual void SetListener(IRewardedAdClientListener* listener) = 0;
    /// Starts loading; a load while one is loading, loaded or showing is ignored.
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows a loaded ad over the game; otherwise reports AdFailedToShow.
    virtual void Show() = 0;
};

}  // namespace aero
