#include "game/backend/ads_manager.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/ads/ad_request.h"
#include "engine/ads/mobile_ads.h"
#include "engine/ads/mobile_ads_event_executor.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/core/ref.h"
#include "engine/diag/log.h"
#include "game/backend/backend_manager.h"

namespace aero {

void AdsManager::Awake() {
    instance.Claim(*this);
}

void AdsManager::OnDestroy() {
    instance.Release(*this);
}

void AdsManager::Start() {
    MobileAds::Initialize(
        [this](const InitializationStatus& initstatus) { HandleInitCompleteAction(initstatus); });
}

void AdsManager::HandleInitCompleteAction(const InitializationStatus& initstatus) {
    // The handle is taken here, while the frame that asked for initialization still runs (the
    // client finishes within it), and checked on the main thread, where this may be gone.
    const Ref<AdsManager> self(this);
    MobileAdsEventExecutor::ExecuteInUpdate([self, status = initstatus.ToString()] {
        if (!self) {
            return;
        }
        Log::Info("Ads initialized: " + status);
        self->CreateAndLoadRewardedAd();
    });
}

void AdsManager::CreateAndLoadRewardedAd() {
    rewardedAd = std::make_shared<RewardedAd>(adUnitId);
    rewardedAd->OnAdLoaded.AddListener(this, &AdsManager::HandleRewardedAdLoaded);
    rewardedAd->OnUserEarnedReward.AddListener(this, &AdsManager::HandleUserEarnedReward);
    rewardedAd->OnAdClosed.AddListener(this, &AdsManager::HandleRewardedAdClosed);
    rewardedAd->LoadAd(AdRequest::Builder().Build());
}

void AdsManager::ShowAd() {
    if (rewardedAd && rewardedAd->IsLoaded()) {
        rewardedAd->Show();
    }
}

void AdsManager::HandleRewardedAdLoaded(RewardedAd&) {
    Log::Info("HandleRewardedAdLoaded event received");
}

void AdsManager::HandleUserEarnedReward(RewardedAd&, const Reward& args) {
    const double amount = args.amount;
    // A network's amount is outside input: only a whole coin or more, within an int, is granted.
    const double whole = std::trunc(amount);
    if (whole >= 1.0 && whole <= static_cast<double>(std::numeric_limits<int>::max())) {
        if (BackendManager* backend = BackendManager::instance) {
            backend->AddVirtualCurrencyForReason(static_cast<int>(whole), CurrencyCode::CN,
                                                 kGrantReason);
        }
    }
    Log::Info("HandleRewardEarned event received for " + std::to_string(amount) + " " + args.type);
}

void AdsManager::HandleRewardedAdClosed(RewardedAd&) {
    Log::Info("HandleRewardedAdClosed event received");
    CreateAndLoadRewardedAd();
}

}  // namespace aero
