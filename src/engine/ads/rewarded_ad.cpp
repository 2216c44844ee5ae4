/*
 * Forwards load and show calls to the network's client and turns the client's listener calls into
 * events, each raised through Raise.
 */
#include "engine/ads/rewarded_ad.h"

#include <utility>

#include "engine/ads/ads_service.h"
#include "engine/core/engine.h"

namespace aero {

// adUnitId_ is declared before client_, so it is already filled when the client is made from it;
// the parameter itself has been moved from by then.
RewardedAd::RewardedAd(std::string adUnitId)
    : adUnitId_(std::move(adUnitId)),
      client_(Engine::Current().Service<AdsService>().Network().CreateRewardedAd(adUnitId_)) {
    client_->SetListener(this);
}

RewardedAd::~RewardedAd() = default;

void RewardedAd::LoadAd(const AdRequest& request) {
    client_->LoadAd(request);
}

bool RewardedAd::IsLoaded() const {
    return client_->IsLoaded();
}

void RewardedAd::Show() {
    client_->Show();
}

// Given is deduced apart from EventArgs because an event declared with const AdError& and a plain
// AdError argument would otherwise give conflicting types.
template <class... EventArgs, class... Given>
void RewardedAd::Raise(Event<RewardedAd&, EventArgs...>& event, const Given&... args) {
    // Held for the call: a handler may drop the owner's reference to this ad.
    const std::shared_ptr<RewardedAd> keep = weak_from_this().lock();
    event.Invoke(*this, args...);
}

void RewardedAd::AdLoaded() {
    Raise(OnAdLoaded);
}

void RewardedAd::AdFailedToLoad(const AdError& error) {
    Raise(OnAdFailedToLoad, error);
}

void RewardedAd::AdFailedToShow(const AdError& error) {
    Raise(OnAdFailedToShow, error);
}

void RewardedAd::UserEarnedReward(const Reward& reward) {
    Raise(OnUserEarnedReward, reward);
}

void RewardedAd::AdClosed() {
    Raise(OnAdClosed);
}

}  // namespace aero
