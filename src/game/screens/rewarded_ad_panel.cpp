/*
 * Shows an ad's countdown, reward and progress, and passes a wish to close back to whoever opened
 * it. Open stores the playback and the close callback, and ShowRemaining redraws the texts and the
 * bar from the seconds left. A press runs the callback, while Close only takes the panel down and
 * does not call it.
 */
#include "game/screens/rewarded_ad_panel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/ads/sandbox_ad_network.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace aero {

std::string RewardedAdPanel::RewardLine(double amount, const std::string& type) {
    char number[32];
    // The two decimals put a point in the text, which is where the zero trimming stops: 100.00
    // becomes 100 and not 1.
    std::snprintf(number, sizeof number, "%.2f", amount);
    std::string text = number;
    // Trailing zeros, then a bare point: 10.00 reads 10, 2.90 reads 2.9.
    while (text.back() == '0') {
        text.pop_back();
    }
    if (text.back() == '.') {
        text.pop_back();
    }
    return text + " " + type;
}

void RewardedAdPanel::Open(const AdPlayback& playback, std::function<void()> close) {
    // Set before ShowRemaining runs, which takes the reward and the watch time from it.
    playing_ = playback;
    close_ = std::move(close);
    if (headlineText) {
        headlineText->text = playback.headline;
    }
    // Copied: the close hides this panel and clears close_.
    auto pressClose = [this] {
        if (std::function<void()> pressed = close_) {
            pressed();
        }
    };
    if (closeButton) {
        // A listener left from an earlier Open would make one press run the close twice.
        closeButton->onClick.RemoveAllListeners();
        closeButton->onClick.AddListener(this, pressClose);
    }
    if (panel != nullptr) {
        panel->SetActive(true);
        modal_.Open(*panel, pressClose);
    }
    ShowRemaining(playback.watchSeconds);
}

void RewardedAdPanel::ShowRemaining(double secondsLeft) {
    const std::string reward = RewardLine(playing_.reward.amount, playing_.reward.type);
    const bool earned = secondsLeft <= 0.0;
    // Rounded up, so 4.2 s left reads 5 s and the count does not show 0 s before the reward is
    // earned.
    if (countdownText) {
        countdownText->text =
            earned ? "Reward earned"
                   : "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsLeft))) + " s";
    }
    if (rewardText) {
        rewardText->text = (earned ? "You earned " : "Watch to the end to earn ") + reward;
    }
    if (noteText) {
        noteText->text =
            earned ? "Close the ad to return to the game" : "Closing before the end earns nothing";
    }
    // With 12 s left of 30 the bar stands at 0.6; an ad without a watch time counts as fully
    // watched, which avoids the division.
    if (progressFill) {
        const double watched =
            playing_.watchSeconds > 0.0 ? 1.0 - secondsLeft / playing_.watchSeconds : 1.0;
        RectTransform::Of(progressFill->gameObject())
            ->SetAnchorMax({static_cast<float>(std::clamp(watched, 0.0, 1.0)), 1.f});
    }
}

void RewardedAdPanel::Close() {
    // Cleared first, so a press arriving during the rest of the close finds no callback and does
    // nothing.
    close_ = nullptr;
    if (closeButton) {
        closeButton->onClick.RemoveAllListeners();
    }
    modal_.Close();
    if (panel != nullptr) {
        panel->SetActive(false);
    }
}

float RewardedAdPanel::Progress() const {
    // The right anchor is the bar's fill, so this reads back what ShowRemaining set.
    return progressFill ? RectTransform::Of(progressFill->gameObject())->AnchorMax().x : 0.f;
}

bool RewardedAdPanel::IsOpen() const {
    return panel != nullptr && panel->ActiveSelf();
}

void RewardedAdPanel::OnDestroy() {
    modal_.Close();
    if (network != nullptr) {
        network->ReleasePanel(this);
    }
}

}  // namespace aero
