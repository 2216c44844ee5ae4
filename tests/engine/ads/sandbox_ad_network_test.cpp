/*
 * Drives rewarded ads through the sandbox network on a simulated 60 frames per second clock and
 * checks which events arrive, in what order and on which frame. The fixture hands the network to
 * the engine's AdsService and gives it a recording panel; a test then initializes, loads, shows
 * and closes an ad, advancing frames between the steps because results are delivered on later
 * frames. Further tests cover the ducking of the game's sound, the hand-off of work between
 * engines, and the parsing of the ad unit file.
 */
#include "engine/ads/sandbox_ad_network.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads/ad_request.h"
#include "engine/ads/ads_service.h"
#include "engine/ads/mobile_ads.h"
#include "engine/ads/mobile_ads_event_executor.h"
#include "engine/ads/recording_ad_panel.h"
#include "engine/ads/rewarded_ad.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/engine.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

// One second of loading is 60 frames and five of watching are 300, which is where the frame
// numbers in the tests come from. The fractional reward shows that the amount is not cut to a
// whole number.
constexpr const char* kUnits = R"({
  "testAdUnitId": "unit-coins",
  "adUnits": {
    "unit-coins": {"rewardType": "coins", "rewardAmount": 2.9, "loadSeconds": 1, "watchSeconds": 5}
  }
})";

// Listeners write to one log with the frame number attached, so comparing the log with an expected
// list checks the order, the timing and the absence of extra events at once.
class SandboxAdsTest : public ::testing::Test {
  protected:
    SandboxAdsTest() {
        // The network reads time through this callback, so loading and watching advance with the
        // engine's clock and not with real time.
        auto network = std::make_unique<SandboxAdNetwork>(SandboxAdUnits::Parse(kUnits, "ads.json"),
                                                          [this] { return engine.Clock(); });
        // Kept before the move below, since the service owns the network from then on and the
        // tests still need to reach it.
        sandbox = network.get();
        sandbox->SetPanel(&panel);
        engine.Service<AdsService>().UseNetwork(std::move(network));
    }

    // Leaves the clock on frame 1, the base for the frame numbers that the tests expect.
    void InitializeAndWait() {
        MobileAds::Initialize([](const InitializationStatus&) {});
        clock.Frames(1);
    }

    /// An ad of `unit` whose every event is written to `log` as it arrives.
    std::shared_ptr<RewardedAd> RecordedAd(const std::string& unit = "unit-coins") {
        // The listeners capture the fixture and not the ad. Capturing the shared pointer would
        // make the ad own itself, and the tests that drop an ad rely on it going away.
        auto ad = std::make_shared<RewardedAd>(unit);
        ad->OnAdLoaded.AddListener([this](RewardedAd&) { Note("loaded"); });
        ad->OnAdFailedToLoad.AddListener(
            [this](RewardedAd&, const AdError& e) { Note("load failed: " + e.message); });
        ad->OnAdFailedToShow.AddListener(
            [this](RewardedAd&, const AdError& e) { Note("show failed: " + e.message); });
        ad->OnUserEarnedReward.AddListener([this](RewardedAd&, const Reward& r) {
            // to_string gives six decimals, so 2.9 becomes "2.900000" and the first three
            // characters are "2.9".
            Note("earned " + std::to_string(r.amount).substr(0, 3) + " " + r.type);
        });
        ad->OnAdClosed.AddListener([this](RewardedAd&) { Note("closed"); });
        return ad;
    }

    void Note(const std::string& what) {
        log.push_back(what + " @" + std::to_string(clock.Frame()));
    }

    Engine engine;
    FrameClock clock{engine};
    RecordingAdPanel panel;
    // Not owned: it is valid for as long as the engine keeps the network.
    SandboxAdNetwork* sandbox = nullptr;
    std::vector<std::string> log;
};

TEST_F(SandboxAdsTest, InitializationCompletesOffTheMainThreadAndItsHandOffRunsNextFrame) {
    const std::thread::id mainThread = std::this_thread::get_id();
    // Starts from a frame other than zero, so that the expected hand-off on frame 4 is clearly the
    // one right after the call on frame 3.
    clock.Frames(3);
    std::thread::id callbackThread;
    std::thread::id handOffThread;
    std::string status;
    int handOffFrame = -1;
    MobileAds::Initialize([&](const InitializationStatus& s) {
        callbackThread = std::this_thread::get_id();
        status = s.ToString();
        // The callback runs on another thread, so work that must happen on the main one is queued
        // here and runs during the engine's next frame.
        MobileAdsEventExecutor::ExecuteInUpdate([&] {
            handOffThread = std::this_thread::get_id();
            handOffFrame = static_cast<int>(engine.FrameCount());
        });
    });
    // Checked before a frame is run: the queued work must wait for the update even though the call
    // has returned.
    EXPECT_EQ(handOffFrame, -1) << "the hand-off ran inside Initialize";
    clock.Frames(1);
    EXPECT_NE(callbackThread, mainThread);
    EXPECT_EQ(handOffThread, mainThread);
    EXPECT_EQ(handOffFrame, 4);
    EXPECT_EQ(status, "sandbox: Ready (the sandbox ad network, 1 ad unit)");
    EXPECT_TRUE(sandbox->Initialized());
}

TEST_F(SandboxAdsTest, AnAdLoadsAfterItsUnitsLoadTimeOnTheGameClock) {
    InitializeAndWait();  // frame 1
    auto ad = RecordedAd();
    ad->LoadAd(AdRequest::Builder().Build());
    clock.Frames(59);  // frame 60: 59/60 s after the request
    EXPECT_FALSE(ad->IsLoaded());
    clock.Frames(1);  // frame 61: a whole second after it
    EXPECT_TRUE(ad->IsLoaded());
    EXPECT_EQ(log, (std::vector<std::string>{"loaded @61"}));
}

TEST_F(SandboxAdsTest, LoadsThatCannotSucceedReportWhy) {
    struct Case {
        const char* unit;
        bool initialize;
        const char* expected;
    };
    const Case cases[] = {
        {"unit-elsewhere", true,
         "load failed: the sandbox ad network has no ad unit \"unit-elsewhere\" @2"},
        {"unit-coins", false,
         "load failed: the ad network was not initialized (MobileAds::Initialize) @2"},
    };
    for (const Case& c : cases) {
        // Each case gets its own engine and network, because one of them depends on the network
        // never having been initialized.
        Engine fresh;
        FrameClock freshClock(fresh);
        auto network = std::make_unique<SandboxAdNetwork>(SandboxAdUnits::Parse(kUnits, "ads.json"),
                                                          [&fresh] { return fresh.Clock(); });
        fresh.Service<AdsService>().UseNetwork(std::move(network));
        if (c.initialize) {
            MobileAds::Initialize([](const InitializationStatus&) {});
        }
        freshClock.Frames(1);
        // The load is requested on frame 1 and the failure arrives on frame 2, without waiting for
        // a load time. Running three frames and comparing the whole list also shows that it is
        // reported once.
        std::vector<std::string> seen;
        auto ad = std::make_shared<RewardedAd>(c.unit);
        ad->OnAdFailedToLoad.AddListener([&](RewardedAd&, const AdError& e) {
            seen.push_back("load failed: " + e.message + " @" + std::to_string(freshClock.Frame()));
        });
        ad->LoadAd(AdRequest::Builder().Build());
        freshClock.Frames(3);
        EXPECT_EQ(seen, (std::vector<std::string>{c.expected})) << c.unit;
        EXPECT_FALSE(ad->IsLoaded()) << c.unit;
    }
}

TEST_F(SandboxAdsTest, WatchingToTheEndEarnsTheRewardOnceThenClosingReportsClosed) {
    InitializeAndWait();
    auto ad = RecordedAd();
    ad->LoadAd(AdRequest::Builder().Build());
    clock.Seconds(1);  // frame 61
    ad->Show();
    ASSERT_TRUE(panel.open);
    EXPECT_EQ(panel.opened.reward.type, "coins");
    EXPECT_DOUBLE_EQ(panel.opened.reward.amount, 2.9);
    EXPECT_DOUBLE_EQ(panel.opened.watchSeconds, 5.0);
    // Showing uses the ad up, so it no longer counts as loaded even while its video runs.
    EXPECT_FALSE(ad->IsLoaded());
    clock.Frames(300);  // frame 361: the video started at 62, so 4 59/60 s watched
    // The log still holds just the load: one frame short of five seconds earns nothing.
    EXPECT_EQ(log.size(), 1u);
    clock.Frames(1);
    clock.Frames(10);  // the video is over; the panel waits for its close button
    EXPECT_TRUE(panel.open);
    // The press comes on frame 372. The panel closes within the call, while the closed event
    // follows on the next frame, 373.
    panel.PressClose();
    EXPECT_FALSE(panel.open) << "the panel leaves at the press";
    clock.Frames(1);
    EXPECT_EQ(log,
              (std::vector<std::string>{"loaded @61", "earned 2.9 coins @362", "closed @373"}));
    // The countdown starts at the full watch time and ends at exactly zero, not below it.
    EXPECT_DOUBLE_EQ(panel.remaining.front(), 5.0);
    EXPECT_DOUBLE_EQ(panel.remaining.back(), 0.0);
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(SandboxAdsTest, ClosingEarlyEarnsNothingAndTheAdCanLoadAgain) {
    InitializeAndWait();
    auto ad = RecordedAd();
    ad->LoadAd(AdRequest::Builder().Build());
    clock.Seconds(1);
    ad->Show();
    // Four seconds from frame 61 lead to frame 301, still inside the five-second video, so the
    // close reported on 302 comes without a reward.
    clock.Seconds(4);
    panel.PressClose();
    // Runs well past the point where the video would have ended, to show that no reward turns up
    // late.
    clock.Seconds(10);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded @61", "closed @302"}));
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"open unit-coins", "close"}));
    ad->LoadAd(AdRequest::Builder().Build());
    clock.Seconds(1);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(SandboxAdsTest, ShowingWhatCannotBeShownReportsWhy) {
    InitializeAndWait();
    auto unloaded = RecordedAd();
    unloaded->Show();
    clock.Frames(1);
    auto loaded = RecordedAd();
    loaded->LoadAd(AdRequest::Builder().Build());
    clock.Seconds(1);
    // The panel is taken away after loading, so the load succeeds on frame 62 and showing is what
    // fails, one frame later.
    sandbox->SetPanel(nullptr);
    loaded->Show();
    clock.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "show failed: the ad is not loaded @2", "loaded @62",
                       "show failed: the sandbox ad network has no panel to show ads on @63"}));
    EXPECT_TRUE(panel.calls.empty());
}

TEST_F(SandboxAdsTest, AHandlerMayReplaceItsAdWhileItsEventRuns) {
    InitializeAndWait();
    auto ad = RecordedAd();
    // A weak pointer watches the first ad without keeping it alive, which lets the test tell when
    // it is really gone.
    std::weak_ptr<RewardedAd> first = ad;
    // The handler replaces the variable that holds its own sender. The ad must stay alive until
    // the event has finished, and be released afterwards, as the expired check below confirms.
    ad->OnAdClosed.AddListener([&](RewardedAd& sender) {
        EXPECT_EQ(&sender, first.lock().get());
        ad = RecordedAd();  // drops the only other reference to the sender
        ad->LoadAd(AdRequest::Builder().Build());
    });
    ad->LoadAd(AdRequest::Builder().Build());
    clock.Seconds(1);
    ad->Show();
    clock.Frames(2);
    panel.PressClose();
    clock.Frames(1);
    EXPECT_TRUE(first.expired());
    // The replacement was requested inside the handler on frame 64, so it is ready 60 frames
    // later, on 124.
    clock.Seconds(1);
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(SandboxAdsTest, APanelThatGoesAwayEndsItsAdAsClosedEarly) {
    InitializeAndWait();
    auto ad = RecordedAd();
    ad->LoadAd(AdRequest::Builder().Build());
    clock.Seconds(1);
    ad->Show();
    clock.Seconds(2);
    // Released on frame 181, two seconds into the video. The ad still gets its closed event on the
    // next frame, so a game waiting for the end is not left hanging, and no reward follows.
    sandbox->ReleasePanel(&panel);
    clock.Seconds(10);
    EXPECT_EQ(log, (std::vector<std::string>{"loaded @61", "closed @182"}));
    EXPECT_EQ(sandbox->Panel(), nullptr);
}

TEST_F(SandboxAdsTest, TheGamesSoundIsDuckedWhileAnAdIsUpAndGivenBackAsItWas) {
    enum class Ending { ClosePressed, AdDropped, PanelReleased };
    const std::pair<Ending, const char*> endings[] = {{Ending::ClosePressed, "close pressed"},
                                                      {Ending::AdDropped, "ad dropped"},
                                                      {Ending::PanelReleased, "panel released"}};
    auto mixer = AudioMixer::CreateGameMixer();
    const std::shared_ptr<AudioMixerGroup> music = mixer->FindGroup(AudioMixer::kMusicGroup);
    // Another duck already on: the ad's goes on top and comes off alone.
    mixer->Master()->SetDuck(-6.0f);
    sandbox->DuckWhileShowing(mixer->Master());
    InitializeAndWait();
    // The level drops by 5 on each pass and is carried into the next, so the three endings run at
    // different volumes.
    float level = -10.0f;
    for (const auto& [ending, name] : endings) {
        SCOPED_TRACE(name);
        // Set again on every pass, so the endings could run in any order although one of them
        // releases the panel.
        sandbox->SetPanel(&panel);
        mixer->SetFloat("MusicVolume", level);
        const float before = music->EffectiveGain();
        auto ad = RecordedAd();
        ad->LoadAd(AdRequest::Builder().Build());
        clock.Seconds(1);
        EXPECT_FLOAT_EQ(music->EffectiveGain(), before) << "a loaded ad changes nothing";
        ad->Show();
        EXPECT_FLOAT_EQ(mixer->Master()->Duck(), AudioMixerGroup::kMinDecibels);
        // A thousandth of the earlier gain is 60 dB down, practically silent.
        EXPECT_LT(music->EffectiveGain(), before * 1e-3f);
        clock.Seconds(2);
        // The player's settings still move the level underneath.
        level -= 5.0f;
        mixer->SetFloat("MusicVolume", level);
        switch (ending) {
            case Ending::ClosePressed:
                panel.PressClose();
                break;
            case Ending::AdDropped:
                // Drops the test's reference while the ad is showing, with no close pressed; the
                // duck must come off all the same.
                ad.reset();
                break;
            case Ending::PanelReleased:
                sandbox->ReleasePanel(&panel);
                break;
        }
        // No frame has run since the ending, so the duck has to be lifted within the call itself.
        // The earlier -6 dB must come back, not zero.
        EXPECT_FLOAT_EQ(mixer->Master()->Duck(), -6.0f);
        EXPECT_FLOAT_EQ(*mixer->GetFloat("MusicVolume"), level);
        // The music follows the level set during the ad, not the one from before it. On the first
        // pass that is -15 dB with the other duck's -6 dB, together -21 dB.
        EXPECT_FLOAT_EQ(music->EffectiveGain(), AudioMixerGroup::DecibelsToGain(level) *
                                                    AudioMixerGroup::DecibelsToGain(-6.0f));
        // Lets a pending closed event arrive before the next pass begins.
        clock.Frames(1);
    }
}

TEST(MobileAdsEventExecutorTest, HandOffsGoToTheNewestEngineAndBackOnceItIsGone) {
    Engine outer;
    FrameClock outerClock(outer);
    outer.Service<AdsService>();
    // Declared outside the inner scope because both hand-offs write to it, the second after the
    // inner engine has been destroyed.
    std::vector<std::string> ran;
    {
        Engine inner;
        FrameClock innerClock(inner);
        inner.Service<AdsService>();
        MobileAdsEventExecutor::ExecuteInUpdate([&] { ran.push_back("inner"); });
        outerClock.Frames(1);
        innerClock.Frames(1);
    }
    // With the inner engine gone, this must reach the outer one and run on its next frame.
    MobileAdsEventExecutor::ExecuteInUpdate([&] { ran.push_back("outer"); });
    outerClock.Frames(1);
    EXPECT_EQ(ran, (std::vector<std::string>{"inner", "outer"}));
}

TEST(SandboxAdUnitsTest, AFileThatCannotServeAdsNamesTheField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The messages carry the file name passed to Parse and, where a unit is at fault, its key and
    // field. A reward may be 0 but not negative, while a watch time must be at least 1.
    const Case cases[] = {
        {"[]", "ads.json: the document must be an object"},
        {R"({"adUnits":{}})", "ads.json: the document has no \"testAdUnitId\""},
        {R"({"testAdUnitId":"a","adUnits":{}})", "ads.json: adUnits must be an object"},
        {R"({"testAdUnitId":"a","adUnits":{"a":{"rewardAmount":1}}})",
         "ads.json: adUnits[\"a\"] has no \"rewardType\""},
        {R"({"testAdUnitId":"a","adUnits":{"a":{"rewardType":"coins"}}})",
         "ads.json: adUnits[\"a\"] has no \"rewardAmount\""},
        {R"({"testAdUnitId":"a","adUnits":{"a":{"rewardType":"coins","rewardAmount":-1}}})",
         "ads.json: adUnits[\"a\"].rewardAmount must be a number from 0"},
        {R"({"testAdUnitId":"a","adUnits":{"a":{"rewardType":"c","rewardAmount":1,"watchSeconds":0}}})",
         "ads.json: adUnits[\"a\"].watchSeconds must be a number from 1"},
        {R"({"testAdUnitId":"b","adUnits":{"a":{"rewardType":"c","rewardAmount":1}}})",
         "ads.json: testAdUnitId \"b\" is not one of adUnits"},
        {"{", "ads.json: line 1"},
    };
    for (const Case& c : cases) {
        try {
            SandboxAdUnits::Parse(c.text, "ads.json");
            // Reached when Parse does not throw. It records a failure without leaving the loop, so
            // the remaining cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const SandboxAdUnitsError& error) {
            // Searching backwards from position 0 can match at the start alone, so this is a
            // prefix test. The syntax error case needs it, as its expected text stops after the
            // line number.
            EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0u)
                << c.text << " gave: " << error.what();
        }
    }
}

TEST(SandboxAdUnitsTest, TheShippedFileServesItsTestUnit) {
    // The path is built from the source folder, so the test does not depend on the working
    // directory.
    const SandboxAdUnits units =
        SandboxAdUnits::Load(std::filesystem::path(AERO_SOURCE_DIR) / "data" / "ads.json");
    const SandboxAdUnit* unit = units.Find(units.testAdUnitId);
    // Stops here on a missing unit, since the checks below read through the pointer.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->reward.type, "coins");
    // Stricter than the parser, which accepts a reward of 0.
    EXPECT_GT(unit->reward.amount, 0.0);
}

}  // namespace
}  // namespace aero::test
