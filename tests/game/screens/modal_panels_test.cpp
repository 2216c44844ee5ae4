// The sandbox ad and the sandbox store's question over the game scene: while either is up the
// game hears no key, Escape or B close it, and the ad's silence lifts when it goes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/backend/ads_manager.h"
#include "game/backend/backend_assets.h"
#include "game/flow/game_flow_fixture.h"
#include "game/iap/purchase_prompt_panel.h"
#include "game/notifications/snackbar.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/purchase_item_ui.h"
#include "game/screens/rewarded_ad_panel.h"

namespace aero::test {
namespace {

struct CloseCase {
    const char* close;
    const char* start;  // the same device's start-a-run control
};
constexpr CloseCase kCloseCases[] = {{"<Keyboard>/escape", "<Keyboard>/enter"},
                                     {"<Gamepad>/buttonEast", "<Gamepad>/start"}};

class ModalPanelsTest : public GameFlowTest {
  protected:
    RewardedAdPanel& AdPanel() { return *engine.FindObjectOfType<RewardedAdPanel>(true); }
    PurchasePromptPanel& Prompt() { return *engine.FindObjectOfType<PurchasePromptPanel>(true); }

    /// A press and a release, a frame each.
    void Press(const char* control) {
        InputSystem::Current().QueueValue(control, 1.f);
        Frames(1);
        InputSystem::Current().QueueValue(control, 0.f);
        Frames(1);
    }

    /// Waits for the ad manager's next ad (the test unit loads in 2 s) and shows it.
    void ShowAnAd() {
        Seconds(2.5);
        AdsManager::instance->ShowAd();
        ASSERT_TRUE(AdPanel().IsOpen());
    }

    /// What a voice routed to the music reaches the device with, at full source volume.
    float MusicGain() {
        AudioSystem& audio = engine.Service<AudioSystem>();
        return audio.FinalGain(1.f, 1.f,
                               audio.GameMixer()->FindGroup(AudioMixer::kMusicGroup).get());
    }

    void ExpectAStartStartsTheRun(const char* start) {
        Press(start);
        EXPECT_EQ(states, std::vector<std::string>{"GameStarted"}) << start;
    }
};

TEST_F(ModalPanelsTest, UnderTheAdNoKeyStartsARunAndEscapeOrBClosesIt) {
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.close);
        const float sound = MusicGain();
        ASSERT_GT(sound, 0.f);
        ShowAnAd();
        Frames(1);
        EXPECT_LT(MusicGain(), sound * 1e-3f) << "the game is not heard under the video";
        for (const char* key : {c.start, "<Keyboard>/w", "<Mouse>/leftButton"}) {
            Press(key);
        }
        EXPECT_TRUE(states.empty()) << "a key under the ad started the run";
        EXPECT_EQ(manager().gameStates, GameStates::MainMenu);
        Press(c.close);
        EXPECT_FALSE(AdPanel().IsOpen());
        EXPECT_FLOAT_EQ(MusicGain(), sound);
        EXPECT_TRUE(states.empty()) << "closing the ad is not starting a run";
    }
    ExpectAStartStartsTheRun("<Keyboard>/enter");
}

TEST_F(ModalPanelsTest, UnderTheStoresQuestionNoKeyStartsARunAndEscapeOrBCancels) {
    for (const CloseCase& c : kCloseCases) {
        SCOPED_TRACE(c.close);
        std::vector<bool> answers;
        Prompt().Ask("Buy 20 Gems for 0,99 \xE2\x82\xAC?",
                     [&answers](bool buy) { answers.push_back(buy); });
        ASSERT_TRUE(Prompt().Showing());
        Press(c.start);
        EXPECT_TRUE(states.empty()) << "a key under the question started the run";
        EXPECT_TRUE(answers.empty());
        Press(c.close);
        EXPECT_EQ(answers, std::vector<bool>{false}) << "cancelled, never bought";
        EXPECT_FALSE(Prompt().Showing());
    }
    ExpectAStartStartsTheRun("<Gamepad>/start");
}

TEST_F(ModalPanelsTest, AnAdNeverPlaysOverARunEvenWhenItsButtonAndEnterShareAFrame) {
    auto& backend = engine.Asset<BackendAssets>();
    const PlaneData& plane = *engine.Asset<PlaneDataList>().list.at(0);
    backend.shop.Add(plane.id, std::make_shared<Item>(
                                   Item{plane.id, plane.planeName, "", 50, CurrencyCode::CN}));
    screens().Show(CanvasID::SHOP);
    events().OnUserShopSuccess.Invoke();
    Seconds(2.5);
    // The test has no server: the login failure's notice waits over the button to be dismissed.
    Snackbar::Instance()->snackObject->SetActive(false);
    const GameObject& video =
        engine.FindObjectOfType<PurchaseItemUI>(true)->watchVideoButton->gameObject();
    ASSERT_TRUE(video.ActiveInHierarchy());
    const auto corners = RectTransform::Of(video)->WorldCorners();
    const Canvas& canvas = *screens().canvasDictionery.at(CanvasID::SHOP);
    const Vector2 middle = canvas.CanvasToScreen(
        {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    const GameObject* hit = EventSystem::Current().Raycast(middle);
    while (hit != nullptr && hit != &video) {
        const Transform* parent = hit->transform().Parent();
        hit = parent != nullptr ? &parent->gameObject() : nullptr;
    }
    ASSERT_EQ(hit, &video) << "the click must land on the video button";

    EventSystem::Current().ClickAt(middle);
    InputSystem::Current().QueueValue("<Keyboard>/enter", 1.f);
    Frames(1);
    // Whichever the frame delivers first wins: the ad (and the Enter goes unheard beneath it),
    // or the run (whose screen leaves the shop's button unpressed).
    const bool adUp = AdPanel().IsOpen();
    const bool running = manager().gameStates == GameStates::GameStarted;
    EXPECT_NE(adUp, running) << "ad up: " << adUp << ", run started: " << running;
}

}  // namespace
}  // namespace aero::test
