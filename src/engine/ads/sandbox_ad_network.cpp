/*
 * Plays pretend rewarded ads off a clock: Update advances the ads it knows, then Deliver passes
 * the reports they hold to their listeners. Whoever asked for an ad owns it, while ads_ keeps a
 * raw pointer under its id, so an ad must be taken out through Forget before it is destroyed.
 * showing_ is the id of the ad on screen, and StartShowing and StopShowing keep the mixer's duck
 * in step with it.
 */
#include "engine/ads/sandbox_ad_network.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/ads/ad_panel.h"
#include "engine/ads/sandbox_rewarded_ad.h"
#include "engine/audio/audio_mixer_group.h"
#include "engine/diag/log.h"

namespace aero {

SandboxAdNetwork::SandboxAdNetwork(SandboxAdUnits units, Clock clock)
    : units_(std::move(units)), clock_(std::move(clock)) {}

SandboxAdNetwork::~SandboxAdNetwork() {
    JoinInitialization();
    // The mixer may outlive the network: an ad still up must not leave the game silent.
    StopShowing();
}

void SandboxAdNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    // Assigning to a std::thread that is still joinable ends the program, so an earlier run is
    // waited for first.
    JoinInitialization();
    initializeCalled_ = true;
    InitializationStatus status;
    status.adapterStatusMap["sandbox"] = {AdapterStatus::State::Ready,
                                          "the sandbox ad network, " +
                                              std::to_string(units_.units.size()) + " ad unit" +
                                              (units_.units.size() == 1 ? "" : "s")};
    initialization_ = std::thread([status = std::move(status), onComplete = std::move(onComplete)] {
        // An exception leaving the thread's function would call std::terminate. An empty
        // onComplete is caught here too, as std::bad_function_call.
        try {
            onComplete(status);
        } catch (const std::exception& error) {
            Log::Error(std::string("Ads: the initialization callback failed: ") + error.what());
        }
    });
}

void SandboxAdNetwork::JoinInitialization() {
    if (initialization_.joinable()) {
        initialization_.join();
        initialized_ = true;
    }
}

std::unique_ptr<IRewardedAdClient> SandboxAdNetwork::CreateRewardedAd(const std::string& adUnitId) {
    // Counting up before use makes the first id 1, which leaves 0 free to mean that no ad is
    // showing.
    auto ad = std::make_unique<SandboxRewardedAd>(*this, ++nextId_, adUnitId);
    ads_.emplace(ad->Id(), ad.get());
    return ad;
}

void SandboxAdNetwork::Forget(std::uint64_t id) {
    ads_.erase(id);
    if (showing_ == id) {
        StopShowing();
        if (panel_ != nullptr) {
            panel_->Close();
        }
    }
}

void SandboxAdNetwork::DuckWhileShowing(std::shared_ptr<AudioMixerGroup> group, float decibels) {
    // An ad on screen moves its duck over: the old group gets its sound back.
    const std::uint64_t showing = showing_;
    // Must run while ducked_ is still the old group; it also zeroes showing_, hence the copy taken
    // above.
    StopShowing();
    ducked_ = std::move(group);
    duckDecibels_ = decibels;
    if (showing != 0) {
        StartShowing(showing);
    }
}

void SandboxAdNetwork::StartShowing(std::uint64_t id) {
    showing_ = id;
    if (ducked_) {
        // With the default of -80, a group already ducked by -6 is set to -86, and StopShowing
        // later sets -6 again.
        duckBefore_ = ducked_->Duck();
        ducked_->SetDuck(duckBefore_ + duckDecibels_);
    }
}

void SandboxAdNetwork::StopShowing() {
    // With no ad showing, duckBefore_ may be left from an earlier ad, so the group is not touched.
    if (showing_ != 0 && ducked_) {
        ducked_->SetDuck(duckBefore_);
    }
    showing_ = 0;
}

void SandboxAdNetwork::Update() {
    const double now = clock_();
    // By id, looked up again before each step: a report's handler may drop its ad or make others.
    std::vector<std::uint64_t> ids;
    ids.reserve(ads_.size());
    for (const auto& [id, ad] : ads_) {
        ids.push_back(id);
    }
    // Every listed ad still present steps to the same time before the first report is delivered.
    // Ads made by a handler are not in ids and wait for the next Update.
    for (const std::uint64_t id : ids) {
        if (const auto found = ads_.find(id); found != ads_.end()) {
            found->second->Advance(now);
        }
    }
    for (const std::uint64_t id : ids) {
        Deliver(id);
    }
}

void SandboxAdNetwork::Deliver(std::uint64_t id) {
    // The ad is looked up afresh for each report, since the last handler may have destroyed it.
    // The loop ends when the ad is gone or has no report left.
    for (;;) {
        const auto found = ads_.find(id);
        if (found == ads_.end()) {
            return;
        }
        SandboxRewardedAd::Report report;
        if (!found->second->PopReport(report)) {
            return;
        }
        IRewardedAdClientListener* listener = found->second->Listener();
        // The report is already popped, so without a listener it is discarded.
        if (listener == nullptr) {
            continue;
        }
        // The ad may be gone once the listener returns; nothing of it is touched after.
        using Kind = SandboxRewardedAd::Report::Kind;
        switch (report.kind) {
            case Kind::Loaded:
                listener->AdLoaded();
                break;
            case Kind::FailedToLoad:
                listener->AdFailedToLoad(report.error);
                break;
            case Kind::FailedToShow:
                listener->AdFailedToShow(report.error);
                break;
            case Kind::EarnedReward:
                listener->UserEarnedReward(report.reward);
                break;
            case Kind::Closed:
                listener->AdClosed();
                break;
        }
    }
}

void SandboxAdNetwork::Settle() {
    JoinInitialization();
}

// Ignoring a panel that is not the current one lets an old panel release itself after a newer one
// was set.
void SandboxAdNetwork::ReleasePanel(IAdPanel* panel) {
    if (panel_ != panel || panel == nullptr) {
        return;
    }
    // Forgotten first: the ad's close must not reach back into a panel being torn down.
    panel_ = nullptr;
    if (showing_ != 0) {
        if (const auto found = ads_.find(showing_); found != ads_.end()) {
            found->second->Close();
        }
    }
}

}  // namespace aero
