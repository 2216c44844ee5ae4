/*
 * Plays a rewarded ad through the real panel, with a sandbox network in place of a live one, and
 * checks the texts, the progress, the events and who receives clicks. The fixture loads a short ad
 * over a game canvas whose button fills the screen. A test then shows the ad, advances the clock
 * and reads the panel and the counters that the listeners raise.
 */
#include "scenes/layouts/ad_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ads/ad_request.h"
#include "engine/ads/ads_service.h"
#include "engine/ads/mobile_ads.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/ads/sandbox_ad_network.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/rewarded_ad_panel.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// The ad loads in 1 s and runs for 5 s, which the waits in the tests build on. The fractional
// amount shows up any rounding of the reward.
constexpr const char* kUnits = R"({
  "testAdUnitId": "unit",
  "adUnits": {"unit": {"headline": "Fly the test skies", "rewardType": "coins",
                       "rewardAmount": 2.9, "loadSeconds": 1, "watchSeconds": 5}}
})";

/// The panel over a screen-wide button of the game, with a loaded ad ready to show.
class AdPanelTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto network = std::make_unique<SandboxAdNetwork>(SandboxAdUnits::Parse(kUnits, "ads.json"),
                                                          [this] { return engine.Clock(); });
        // Taken before the pointer is moved into the service; the network object itself stays
        // where it is, so the reference can still be given to the panel.
        SandboxAdNetwork& sandbox = *network;
        engine.Service<AdsService>().UseNetwork(std::move(network));
        GameObject* game = CreateUIObject("GameCanvas");
        game->AddComponent<Canvas>();
        auto* face = CreateUIObject("Beneath", &game->transform())->AddComponent<Image>();
        // Anchors on opposite corners with no extra size stretch the button over the whole canvas,
        // so a click that gets through the panel is bound to hit it.
        RectTransform::Of(face->gameObject())->SetAnchors({0, 0}, {1, 1});
        RectTransform::Of(face->gameObject())->SetSizeDelta({0, 0});
        face->gameObject().AddComponent<Button>()->onClick.AddListener([this] { ++gameClicks; });
        panel = BuildAdPanel(sandbox);
        MobileAds::Initialize([](const InitializationStatus&) {});
        ad = std::make_shared<RewardedAd>("unit");
        // Listeners are attached before loading and showing, so no event can be missed.
        ad->OnUserEarnedReward.AddListener([this](RewardedAd&, const Reward&) { ++rewards; });
        ad->OnAdClosed.AddListener([this](RewardedAd&) { ++closes; });
        ad->LoadAd(AdRequest::Builder().Build());
        // Longer than the 1 s load time, so the ad is ready when a test begins.
        clock.Seconds(1.5);
        ASSERT_TRUE(ad->IsLoaded());
    }

    /// A click at the middle of `object`, delivered in the next frame.
    void ClickOn(const GameObject& object) {
        const auto corners = RectTransform::Of(object)->WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their average is the centre.
        const Vector2 middle{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        const Canvas& canvas = *panel->gameObject().GetComponent<Canvas>();
        EventSystem::Current().ClickAt(canvas.CanvasToScreen(middle));
        clock.Frames(1);
    }

    std::vector<std::string> Texts() const {
        return {panel->headlineText->text, panel->countdownText->text, panel->rewardText->text,
                panel->noteText->text};
    }

    Engine engine;
    FrameClock clock{engine};
    RewardedAdPanel* panel = nullptr;
    std::shared_ptr<RewardedAd> ad;
    int gameClicks = 0;
    int rewards = 0;
    int closes = 0;
};

TEST_F(AdPanelTest, CountsDownToTheRewardAndSaysWhatClosingDoes) {
    ASSERT_FALSE(panel->IsOpen());
    ad->Show();
    ASSERT_TRUE(panel->IsOpen());
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fly the test skies", "Reward in 5 s",
                                                 "Watch to the end to earn 2.9 coins",
                                                 "Closing before the end earns nothing"}));
    clock.Seconds(2.0);
    // The countdown rounds up: with about 1.95 s watched, 3.05 s remain and the text says 4.
    EXPECT_EQ(panel->countdownText->text, "Reward in 4 s");
    EXPECT_NEAR(panel->Progress(), 1.95f / 5.f, 0.01f);
    // Brings the total to 5.5 s, past the end of the 5 s ad.
    clock.Seconds(3.5);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Fly the test skies", "Reward earned",
                                                 "You earned 2.9 coins",
                                                 "Close the ad to return to the game"}));
    EXPECT_FLOAT_EQ(panel->Progress(), 1.f);
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(panel->IsOpen()) << "the panel waits for its close button";
}

TEST_F(AdPanelTest, TheCloseButtonEndsTheAdAndNothingBeneathTakesAClick) {
    ad->Show();
    clock.Seconds(1.0);
    ClickOn(*panel->panel);  // the backdrop, over the game's button
    EXPECT_EQ(gameClicks, 0);
    EXPECT_TRUE(panel->IsOpen());
    ClickOn(panel->closeButton->gameObject());
    EXPECT_FALSE(panel->IsOpen());
    // The panel shuts on the click itself; the ad's closed event is checked one frame later.
    clock.Frames(1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(rewards, 0) << "closed before the end";
    // The same spot as the blocked click, which proves that the panel and not a badly placed
    // button kept the count at 0.
    ClickOn(*panel->panel);
    EXPECT_EQ(gameClicks, 1) << "the game takes clicks again once the ad is gone";
}

TEST(RewardedAdPanelTextTest, TheRewardReadsAsTheNetworkGaveIt) {
    struct Case {
        double amount;
        const char* type;
        const char* expected;
    };
    // Whole amounts get no decimal point, fractions keep their digits, and a million is written
    // out where default stream formatting would give 1e+06.
    const Case cases[] = {
        {10, "coins", "10 coins"},           {2.9, "coins", "2.9 coins"},
        {2.25, "coins", "2.25 coins"},       {0.5, "gems", "0.5 gems"},
        {1000000, "coins", "1000000 coins"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RewardedAdPanel::RewardLine(c.amount, c.type), c.expected) << c.amount;
    }
}

}  // namespace
}  // namespace aero::test
