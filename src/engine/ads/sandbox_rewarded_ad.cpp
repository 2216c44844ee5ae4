/*
 * Drives one sandbox ad through its states by the game clock. LoadAd and Show check the current
 * state, then change it or queue a failure. Advance measures loading and watching time, and Close
 * ends the showing. Outcomes wait in a first-in, first-out queue that PopReport empties, so
 * nothing here calls the listener directly. The network supplies the clock, the units, the panel
 * and the id of the ad on screen.
 */
#include "engine/ads/sandbox_rewarded_ad.h"

#include <algorithm>
#include <utility>

#include "engine/ads/ad_panel.h"
#include "engine/ads/sandbox_ad_network.h"

namespace aero {

SandboxRewardedAd::SandboxRewardedAd(SandboxAdNetwork& network, std::uint64_t id,
                                     std::string adUnitId)
    : network_(network), id_(id), adUnitId_(std::move(adUnitId)) {}

SandboxRewardedAd::~SandboxRewardedAd() {
    network_.Forget(id_);
}

void SandboxRewardedAd::LoadAd(const AdRequest&) {
    // Only an idle or spent ad starts loading, so a repeated call neither restarts the clock nor
    // discards a loaded ad.
    if (state_ == State::Loading || state_ == State::Loaded || state_ == State::Showing) {
        return;
    }
    state_ = State::Loading;
    loadStart_ = network_.Now();
}

void SandboxRewardedAd::Show() {
    if (state_ != State::Loaded) {
        Queue(Report::Kind::FailedToShow, "the ad is not loaded");
        return;
    }
    IAdPanel* panel = network_.Panel();
    if (panel == nullptr) {
        Queue(Report::Kind::FailedToShow, "the sandbox ad network has no panel to show ads on");
        return;
    }
    if (network_.Showing() != 0) {
        Queue(Report::Kind::FailedToShow, "another ad is on screen");
        return;
    }
    // Dereferenced without a check because Loaded is reached only after Advance has found this
    // unit; the units must keep it until the ad is closed.
    const SandboxAdUnit& unit = *network_.Units().Find(adUnitId_);
    state_ = State::Showing;
    earned_ = false;
    // The video starts at the next frame start, where it is timed from, so a frame spent
    // opening the panel does not count as watched.
    showStarted_ = false;
    network_.StartShowing(id_);
    // The callback captures the network and the id rather than this, so a close that comes after
    // the ad has left the map does nothing.
    SandboxAdNetwork* network = &network_;
    const std::uint64_t id = id_;
    panel->Open({adUnitId_, unit.headline, unit.reward, unit.watchSeconds}, [network, id] {
        if (const auto found = network->ads_.find(id); found != network->ads_.end()) {
            found->second->Close();
        }
    });
    panel->ShowRemaining(unit.watchSeconds);
}

void SandboxRewardedAd::Advance(double now) {
    if (state_ == State::Loading) {
        // This check and the unit lookup run on the first Advance after LoadAd, without waiting
        // for the load time. Going back to Idle lets LoadAd be tried again.
        if (!network_.InitializeCalled()) {
            state_ = State::Idle;
            Queue(Report::Kind::FailedToLoad,
                  "the ad network was not initialized (MobileAds::Initialize)");
            return;
        }
        const SandboxAdUnit* unit = network_.Units().Find(adUnitId_);
        if (unit == nullptr) {
            state_ = State::Idle;
            Queue(Report::Kind::FailedToLoad,
                  "the sandbox ad network has no ad unit \"" + adUnitId_ + "\"");
            return;
        }
        // A load begun at 10.0 with loadSeconds 2 completes on the first Advance at 12.0 or later,
        // and waits longer if initialization has not finished by then.
        if (network_.Initialized() && now >= loadStart_ + unit->loadSeconds) {
            state_ = State::Loaded;
            Queue(Report::Kind::Loaded);
        }
        return;
    }
    if (state_ != State::Showing) {
        return;
    }
    const SandboxAdUnit& unit = *network_.Units().Find(adUnitId_);
    if (!showStarted_) {
        showStarted_ = true;
        showStart_ = now;
    }
    // With watchSeconds 15 and a start at 100, a clock of 104 leaves 11 seconds; at 116 the result
    // is held at 0 instead of -1.
    const double left = std::max(0.0, unit.watchSeconds - (now - showStart_));
    if (IAdPanel* panel = network_.Panel()) {
        panel->ShowRemaining(left);
    }
    // The ad stays in Showing after the video ends until Close, so earned_ limits the reward to
    // one report per showing.
    if (left <= 0.0 && !earned_) {
        earned_ = true;
        Report report{Report::Kind::EarnedReward, {}, unit.reward};
        reports_.push_back(std::move(report));
    }
}

void SandboxRewardedAd::Close() {
    if (state_ != State::Showing) {
        return;
    }
    // The state changes before the panel is closed, so a nested or repeated Close returns at the
    // check above and queues no second Closed report.
    state_ = State::Spent;
    network_.StopShowing();
    if (IAdPanel* panel = network_.Panel()) {
        panel->Close();
    }
    Queue(Report::Kind::Closed);
}

bool SandboxRewardedAd::PopReport(Report& report) {
    if (reports_.empty()) {
        return false;
    }
    report = std::move(reports_.front());
    reports_.pop_front();
    return true;
}

void SandboxRewardedAd::Queue(Report::Kind kind, std::string message) {
    reports_.push_back({kind, {std::move(message)}, {}});
}

}  // namespace aero
