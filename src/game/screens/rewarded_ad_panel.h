#pragma once

#include <functional>
#include <string>

#include "engine/ads/ad_panel.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/ui/modal_layer.h"

namespace aero {

class Button;
class GameObject;
class Image;
class SandboxAdNetwork;
class Text;

/// The sandbox ad network's full-screen panel: the video's headline, a countdown to the reward,
/// a progress bar and a close button, over everything else on screen. Closing before the end
/// earns nothing; the panel says so while the countdown runs. While it is up, nothing of the game
/// hears the player, and Escape or B press its close button.
class RewardedAdPanel : public Behaviour, public IAdPanel {
  public:
    /// The network that shows ads on this panel; the panel leaves it when destroyed.
    SandboxAdNetwork* network = nullptr;
    /// The covering panel, hidden until an ad opens.
    GameObject* panel = nullptr;
    Ref<Text> headlineText;
    Ref<Text> countdownText;
    Ref<Text> rewardText;
    /// What closing does now: forfeits the reward, or returns to the game.
    Ref<Text> noteText;
    /// Stretched from the bar's left edge to the share of the video watched.
    Ref<Image> progressFill;
    Ref<Button> closeButton;

    /// "10 coins", "2.9 coins": the amount as the network gave it, in at most two decimals.
    static std::string RewardLine(double amount, const std::string& type);

    void Open(const AdPlayback& playback, std::function<void()> close) override;
    void ShowRemaining(double secondsLeft) override;
    void Close() override;
    bool IsOpen() const;
    /// The share of the video watched, 0 to 1, as the bar shows it.
    float Progress() const;

  protected:
    void OnDestroy() override;

  private:
    AdPlayback playing_;
    std::function<void()> close_;
    ModalLayer modal_;
};

}  // namespace aero
