#pragma once

#include <functional>
#include <string>

#include "engine/ads/reward.h"

namespace aero {

/// What a sandbox ad plays: shown on its panel while it is open.
struct AdPlayback {
    std::string adUnitId;
    /// The make-believe advertiser's line ("Sandbox test ad").
    std::string headline;
    Reward reward;
    double watchSeconds = 0.0;
};

/// The full-screen panel a sandbox ad plays on, over the whole game. The engine declares it; the
/// game draws it. Main thread only.
class IAdPanel {
  public:
    virtual ~IAdPanel() = default;
    /// Covers the game. `close` is the panel's close button: it may be pressed at any time, and
    /// the panel stays up until Close.
    virtual void Open(const AdPlayback& playback, std::function<void()> close) = 0;
    /// Once a frame while open: the seconds still to watch, 0 once the reward is earned.
    virtual void ShowRemaining(double secondsLeft) = 0;
    virtual void Close() = 0;
};

}  // namespace aero
