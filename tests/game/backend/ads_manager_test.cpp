/*
 * Runs the rewarded-ad flow from start-up to payout: the ad client initializes on another thread,
 * an ad loads and is shown, and watching it to the end has the service grant coins. The fixture
 * puts a sandbox network on the engine's clock, so loading and watching take simulated time that
 * tests step through. Results are checked in three places: the client's cached balance, the
 * service's ledger and the captured log lines.
 */
#include "game/backend/ads_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/ads/sandbox_ad_network.h"
#include "engine/core/game_object.h"
#include "engine/diag/log.h"
#include "game/backend/backend_fixture.h"
#include "game/screens/rewarded_ad_panel.h"
#include "scenes/layouts/ad_panel.h"
#include "server/sql.h"

namespace aero::test {
namespace {

// Both units load in 1 second and run for 3, which is why tests step 1.1 and 3.1 seconds to get
// just past each point. The amount 2.9 separates cutting from rounding: the grant has to be 2, not
// 3.
constexpr const char* kUnits = R"({
  "testAdUnitId": "ten",
  "adUnits": {
    "ten": {"rewardType": "coins", "rewardAmount": 10, "loadSeconds": 1, "watchSeconds": 3},
    "fraction": {"rewardType": "coins", "rewardAmount": 2.9, "loadSeconds": 1, "watchSeconds": 3}
  }
})";

/// A logged-in BackendManager against the real service, the sandbox ad network with its panel,
/// and an AdsManager for one of its units.
class AdsManagerTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        auto network = std::make_unique<SandboxAdNetwork>(SandboxAdUnits::Parse(kUnits, "ads.json"),
                                                          [this] { return engine.Clock(); });
        // The plain pointer is taken before ownership moves to the service, since the local
        // pointer is empty after the move. The panel is then built on that same network.
        sandbox = network.get();
        engine.Service<AdsService>().UseNetwork(std::move(network));
        panel = BuildAdPanel(*sandbox);
        LaunchAndLogIn();
        // Initialization runs on a thread of its own, so lines may arrive from more than one
        // thread; the lock guards the list here and in Logged.
        Log::SetSink([this](LogLevel, std::string_view line) {
            std::lock_guard lock(logMutex);
            lines.emplace_back(line);
        });
    }

    AdsManager& LaunchAds(const std::string& unit) {
        auto* ads = GameObject::Create("AdsManager")->AddComponent<AdsManager>();
        // Set before any frame has run, so the component's start already finds its unit.
        ads->adUnitId = unit;
        return *ads;
    }

    /// Launched, initialized and loaded: two frames to start and hand off, then the load time.
    AdsManager& LaunchLoaded(const std::string& unit) {
        AdsManager& ads = LaunchAds(unit);
        clock.Frames(2);
        clock.Seconds(1.1);
        EXPECT_TRUE(ads.rewardedAd && ads.rewardedAd->IsLoaded());
        return ads;
    }

    /// The coin changes the service wrote for this account, with their reasons.
    std::vector<std::string> CoinLedger() {
        auto connection = server::OpenStore(Database())->Open();
        // Reads the database itself, not the client's cache, so it shows what the service really
        // recorded. The opening balance is left out; a payout reads like "10 grant:rewarded_ad".
        const server::SqlResult rows = connection->Run(
            "SELECT delta, reason FROM ledger WHERE currency = 'CN' AND reason <> "
            "'starting_balance' "
            "ORDER BY id");
        std::vector<std::string> ledger;
        for (std::size_t row = 0; row < rows.Size(); ++row) {
            ledger.push_back(std::to_string(rows.Int(row, 0)) + " " + rows.Text(row, 1));
        }
        return ledger;
    }

    // Returns a copy made under the lock, so callers can walk it while new lines are being added.
    std::vector<std::string> Logged() {
        std::lock_guard lock(logMutex);
        return lines;
    }

    SandboxAdNetwork* sandbox = nullptr;
    RewardedAdPanel* panel = nullptr;
    std::vector<std::string> lines;
};

TEST_F(AdsManagerTest, TheClientStartsOffTheMainThreadAndTheFirstAdIsMadeOnItInTheNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    AdsManager& ads = LaunchAds("ten");
    clock.Frames(1);  // start: initialization runs on the network's thread
    EXPECT_EQ(ads.rewardedAd, nullptr);
    // One finished initialization is waiting for the main thread, which explains why there is no
    // ad yet.
    EXPECT_EQ(engine.Service<AdsService>().PendingHandOffs(), 1u);
    std::thread::id loadedOn;
    clock.Frames(1);  // the hand-off, at this frame's start
    ASSERT_NE(ads.rewardedAd, nullptr);
    // Attached while the ad is still loading. Until the listener runs, loadedOn holds the id of no
    // thread, so the last check also fails if the event never comes.
    ads.rewardedAd->OnAdLoaded.AddListener(
        [&](RewardedAd&) { loadedOn = std::this_thread::get_id(); });
    EXPECT_FALSE(ads.rewardedAd->IsLoaded());
    clock.Seconds(1.1);
    EXPECT_TRUE(ads.rewardedAd->IsLoaded());
    EXPECT_EQ(loadedOn, mainThread);
}

TEST_F(AdsManagerTest, WatchingToTheEndGrantsTheRewardsWholePartInCoins) {
    struct Case {
        const char* unit;
        int coins;
    };
    const Case cases[] = {{"ten", 10}, {"fraction", 2}};
    // Both units pay into the same account, so the expected balance runs on: 10 more after the
    // first, 12 more after the second.
    int expected = data().coins;
    std::vector<std::string> ledger;
    for (const Case& c : cases) {
        AdsManager& ads = LaunchLoaded(c.unit);
        ads.ShowAd();
        ASSERT_TRUE(panel->IsOpen()) << c.unit;
        // Passes the 3 seconds of watching; Settle then lets the grant's answer arrive, before the
        // panel is even closed.
        clock.Seconds(3.1);
        Settle();
        expected += c.coins;
        EXPECT_EQ(data().coins, expected) << c.unit << ": the cached balance, from the answer";
        ledger.push_back(std::to_string(c.coins) + " grant:rewarded_ad");
        panel->closeButton->onClick.Invoke();
        clock.Frames(1);
        // The manager is removed before the next unit gets its own, and the extra frame lets the
        // destruction take effect.
        Destroy(&ads.gameObject());
        clock.Frames(1);
    }
    EXPECT_EQ(CoinLedger(), ledger);
}

TEST_F(AdsManagerTest, ClosingEarlyGrantsNothingAndLoadsTheNextAd) {
    AdsManager& ads = LaunchLoaded("ten");
    // Keeping a reference holds the first ad in memory, so a new ad cannot reuse its address and
    // the comparison below is reliable.
    const std::shared_ptr<RewardedAd> first = ads.rewardedAd;
    const int coins = data().coins;
    ads.ShowAd();
    // Half of the 3 seconds, so no reward has been earned when the panel closes.
    clock.Seconds(1.5);
    panel->closeButton->onClick.Invoke();
    clock.Frames(1);
    ASSERT_NE(ads.rewardedAd, first) << "a fresh ad after the close";
    EXPECT_FALSE(ads.rewardedAd->IsLoaded());
    clock.Seconds(1.1);
    EXPECT_TRUE(ads.rewardedAd->IsLoaded());
    Settle();
    EXPECT_EQ(data().coins, coins);
    EXPECT_TRUE(CoinLedger().empty());
}

TEST_F(AdsManagerTest, ShowingBeforeAnAdHasLoadedDoesNothing) {
    AdsManager& ads = LaunchAds("ten");
    ads.ShowAd();  // before the client is up
    clock.Frames(2);
    ads.ShowAd();  // loading
    clock.Frames(1);
    EXPECT_FALSE(panel->IsOpen());
    clock.Seconds(1.1);
    ads.ShowAd();
    EXPECT_TRUE(panel->IsOpen());
}

TEST_F(AdsManagerTest, EachStepWritesItsDebugLine) {
    AdsManager& ads = LaunchLoaded("fraction");
    ads.ShowAd();
    clock.Seconds(3.1);
    panel->closeButton->onClick.Invoke();
    // A single frame is far less than the 1 second the replacement ad needs, so no second "loaded"
    // line can slip into the list.
    clock.Frames(1);
    const std::vector<std::string> expected = {
        "Ads initialized: sandbox: Ready (the sandbox ad network, 2 ad units)",
        "HandleRewardedAdLoaded event received",
        "HandleRewardEarned event received for 2.900000 coins",
        "HandleRewardedAdClosed event received",
    };
    std::vector<std::string> ours;
    // The sink receives the lines of other parts too, so only those with the two ad prefixes are
    // compared. The reward line shows the raw 2.9, before it is cut to whole coins.
    for (const std::string& line : Logged()) {
        if (line.starts_with("Ads ") || line.starts_with("HandleReward")) {
            ours.push_back(line);
        }
    }
    EXPECT_EQ(ours, expected);
}

}  // namespace
}  // namespace aero::test
