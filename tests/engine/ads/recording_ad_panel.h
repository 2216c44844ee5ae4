#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/ads/ad_panel.h"

namespace aero::test {

/// Stands for the game's ad panel: logs what it was asked and lets a test press close.
class RecordingAdPanel : public IAdPanel {
  public:
    void Open(const AdPlayback& playback, std::function<void()> close) override {
        calls.push_back("open " + playback.adUnitId);
        opened = playback;
        close_ = std::move(close);
        open = true;
    }
    void ShowRemaining(double secondsLeft) override { remaining.push_back(secondsLeft); }
    void Close() override {
        calls.push_back("close");
        open = false;
    }

    void PressClose() {
        if (close_) {
            close_();
        }
    }

    std::vector<std::string> calls;
    std::vector<double> remaining;
    AdPlayback opened;
    bool open = false;

  private:
    std::function<void()> close_;
};

}  // namespace aero::test
