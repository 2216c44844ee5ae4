#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/ads/ad_error.h"
#include "engine/ads/reward.h"
#include "engine/ads/rewarded_ad_client.h"

namespace aero {

class SandboxAdNetwork;
struct SandboxAdUnit;

/// One rewarded ad of the sandbox network. Its life: idle → loading (the unit's load time on the
/// game clock) → loaded → showing on the network's panel (the unit's video time) → spent, and a
/// new load starts it over. Reports are queued and handed out by the network at frame start.
class SandboxRewardedAd : public IRewardedAdClient {
  public:
    enum class State { Idle, Loading, Loaded, Showing, Spent };

    struct Report {
        enum class Kind { Loaded, FailedToLoad, FailedToShow, EarnedReward, Closed };
        Kind kind;
        AdError error;
        Reward reward;
    };

    SandboxRewardedAd(SandboxAdNetwork& network, std::uint64_t id, std::string adUnitId);
    ~SandboxRewardedAd() override;

    void SetListener(IRewardedAdClientListener* listener) override { listener_ = listener; }
    void LoadAd(const AdRequest& request) override;
    bool IsLoaded() const override { return state_ == State::Loaded; }
    void Show() override;

    std::uint64_t Id() const { return id_; }
    State CurrentState() const { return state_; }
    IRewardedAdClientListener* Listener() const { return listener_; }

    /// From the network at frame start: moves on with the game clock at `now`, queueing reports.
    void Advance(double now);
    /// The oldest queued report, if any.
    bool PopReport(Report& report);
    /// The panel's close button, or the panel going away: the ad leaves the screen at once and
    /// its closed report follows at the next frame start.
    void Close();

  private:
    void Queue(Report::Kind kind, std::string message = {});

    SandboxAdNetwork& network_;
    std::uint64_t id_;
    std::string adUnitId_;
    IRewardedAdClientListener* listener_ = nullptr;
    State state_ = State::Idle;
    double loadStart_ = 0.0;
    double showStart_ = 0.0;
    bool showStarted_ = false;
    bool earned_ = false;
    std::deque<Report> reports_;
};

}  // namespace aero
