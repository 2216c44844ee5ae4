/*
 * Holds one ad network and a queue of calls posted from other threads, and drives both from the
 * frame callbacks. The service registers itself as a hand-off target while it lives. It withdraws
 * before the network is destroyed, so calls posted during that teardown go to an older service or
 * are dropped.
 */
#include "engine/ads/ads_service.h"

#include <stdexcept>
#include <utility>

#include "engine/ads/mobile_ads_event_executor.h"

namespace aero {

AdsService::AdsService(Engine&) {
    MobileAdsEventExecutor::Bind(this);
}

AdsService::~AdsService() {
    MobileAdsEventExecutor::Unbind(this);
    // The network goes first: its threads may still hand calls over.
    network_.reset();
}

void AdsService::UseNetwork(std::unique_ptr<IAdNetwork> network) {
    if (network_) {
        throw std::logic_error("AdsService already has an ad network; it is given once");
    }
    network_ = std::move(network);
}

IAdNetwork& AdsService::Network() {
    if (!network_) {
        throw std::logic_error(
            "no ad network: give AdsService::UseNetwork one before MobileAds::Initialize or a "
            "RewardedAd");
    }
    return *network_;
}

void AdsService::ExecuteInUpdate(std::function<void()> action) {
    handOffs_.Post(std::move(action));
}

void AdsService::OnFrameStart() {
    if (network_) {
        network_->Settle();
    }
    // Run comes before Update, so handed-over calls take effect before the network's own reports.
    handOffs_.Run();
    if (network_) {
        network_->Update();
    }
}

void AdsService::OnBeforeEndOfFrame() {
    if (network_) {
        network_->Settle();
    }
}

}  // namespace aero
