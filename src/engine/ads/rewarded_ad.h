#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_error.h"
#include "engine/ads/ad_request.h"
#include "engine/ads/reward.h"
#include "engine/ads/rewarded_ad_client.h"
#include "engine/core/event.h"

namespace aero {

/// One rewarded video for an ad unit, from the current engine's ad network: load it, show it when
/// it is loaded, and hear how it went through its events. Every event is raised on the main
/// thread, between frames' work, with the ad as the sender.
///
/// Made with std::make_shared and kept in a std::shared_ptr: a handler may drop the last other
/// reference (replace the ad with a fresh one) and the ad stays alive until its event returns.
/// An ad must not outlive its engine, whose network serves it.
class RewardedAd : public std::enable_shared_from_this<RewardedAd>,
                   private IRewardedAdClientListener {
  public:
    /// std::logic_error when the engine has no ad network.
    explicit RewardedAd(std::string adUnitId);
    ~RewardedAd() override;
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    Event<RewardedAd&> OnAdLoaded;
    Event<RewardedAd&, const AdError&> OnAdFailedToLoad;
    Event<RewardedAd&, const AdError&> OnAdFailedToShow;
    /// The player watched to the end; raised while the ad is still on screen, before OnAdClosed.
    Event<RewardedAd&, const Reward&> OnUserEarnedReward;
    /// The ad left the screen, earned or not; a closed ad is spent until it loads again.
    Event<RewardedAd&> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    /// Shows the ad if it is loaded; otherwise OnAdFailedToShow follows.
    void Show();

    const std::string& AdUnitId() const { return adUnitId_; }

  private:
    void AdLoaded() override;
    void AdFailedToLoad(const AdError& error) override;
    void AdFailedToShow(const AdError& error) override;
    void UserEarnedReward(const Reward& reward) override;
    void AdClosed() override;

    template <class... EventArgs, class... Given>
    void Raise(Event<RewardedAd&, EventArgs...>& event, const Given&... args);

    std::string adUnitId_;
    std::unique_ptr<IRewardedAdClient> client_;
};

}  // namespace aero
