#pragma once

#include <memory>
#include <string>

#include "engine/ads/ad_error.h"
#include "engine/ads/initialization_status.h"
#include "engine/ads/reward.h"
#include "engine/core/behaviour.h"
#include "game/flow/single_instance.h"

namespace aero {

class RewardedAd;

/// Keeps one rewarded video loaded for the shop's video button: starts the ad client, shows the
/// ad on request, grants its reward as coins on the backend, and loads the next ad whenever one
/// is closed, earned or not. A load or show that fails is left as it is: the button does nothing
/// until an ad closes again.
class AdsManager : public Behaviour {
  public:
    /// The setting (environment first, then the stored settings) that names the ad unit.
    static constexpr const char* kAdUnitIdSetting = "AEROLANCET_AD_UNIT_ID";
    /// What the coin grants of rewards are filed under; the service caps them per day.
    static constexpr const char* kGrantReason = "rewarded_ad";

    static inline SingleInstance<AdsManager> instance;

    /// The rewarded ad unit at the network; the scene gives it from the setting.
    std::string adUnitId;
    /// The current ad: replaced at every load, none before the client is up.
    std::shared_ptr<RewardedAd> rewardedAd;

    /// Shows the ad if one is loaded; otherwise does nothing.
    void ShowAd();
    void CreateAndLoadRewardedAd();

    void HandleRewardedAdLoaded(RewardedAd& sender);
    /// Grants the reward's whole part (towards zero) in coins; less than one coin grants none.
    void HandleUserEarnedReward(RewardedAd& sender, const Reward& args);
    void HandleRewardedAdClosed(RewardedAd& sender);

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    /// May run on the ad client's own thread: it only hands the work on to the main thread.
    void HandleInitCompleteAction(const InitializationStatus& initstatus);
};

}  // namespace aero
