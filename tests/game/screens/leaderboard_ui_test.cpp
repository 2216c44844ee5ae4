/*
 * Exercises the leaderboard screen without any service: a test writes the name and rows into the
 * backend profile, shows the screen, then raises the backend manager's notices by hand. The board
 * notice carries no data, so the screen takes its rows from the profile, which must be filled
 * before the notice is raised. Names go through the name panel, which has to be opened once before
 * its update button responds. Since no answer arrives by itself, the listener counts on the
 * notices show whether a name was sent and whether the screen has stopped listening.
 */
#include "game/screens/leaderboard_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sprites/flag_painter.h"
#include "assets/sprites/ui_sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/resources.h"
#include "game/backend/backend_assets.h"
#include "game/backend/backend_manager.h"
#include "game/flow/game_events.h"
#include "game/flow/gameloop_data.h"
#include "game/notices/snackbar.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/canvas_manager.h"
#include "scenes/layouts/screens.h"
#include "scenes/templates/notification_templates.h"
#include "support/frame_clock.h"

namespace aero::test {
namespace {

/// The screen manager over the game's screens, the leaderboard built on its canvas, and a backend
/// manager that has woken but never starts, so its notices are there and it logs nobody in.
class LeaderboardScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterNotificationTemplates();
        FlagPainter::RegisterFlags();
        auto* canvases = GameObject::Create("CanvasManager")->AddComponent<CanvasManager>();
        canvases->canvasList = BuildScreens();
        BuildLeaderboardScreen(ScreenSite{ScreenRoot(canvases->canvasList, CanvasID::LEADERBOARD),
                                          engine.Asset<GameEvents>(), engine.Asset<GameloopData>(),
                                          engine.Asset<BackendAssets>(),
                                          engine.Asset<PlaneDataList>()});
        GameObject* backend = GameObject::Create("BackendManager");
        backend->AddComponent<BackendManager>();
        // Switched off before the first frame runs, because a frame with it active would start it.
        // Waking alone has already set the instance, which the last check of SetUp confirms.
        backend->SetActive(false);
        clock.Frames(1);
        ui = engine.FindObjectOfType<LeaderboardUI>(true);
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(BackendManager::instance.Get(), nullptr);
    }
    void TearDown() override { Resources::Clear(); }

    // Returns the shared asset by reference, so what a test writes here is what the screen reads
    // on the next notice.
    BackendData& Profile() { return engine.Asset<BackendAssets>().backendData; }
    BackendManager& Backend() { return *BackendManager::instance; }
    CanvasManager& Screens() { return *CanvasManager::instance; }
    void ShowBoard() {
        Screens().Show(CanvasID::LEADERBOARD);
        clock.Frames(1);
    }
    bool Shown(const Ref<GameObject>& object) { return object->ActiveInHierarchy(); }
    // Gives an empty string when the bar is missing or hidden, so a message left over from an
    // earlier notice does not count as showing.
    std::string SnackText() {
        Snackbar* bar = Snackbar::Instance();
        return bar->snackObject && bar->snackObject->ActiveSelf() ? bar->messageText->text : "";
    }
    // Runs no frame, so callers check what the click did at once. The name panel must have been
    // opened first, or the button has no listener.
    void TypeName(const char* name) {
        ui->displayNameInput->SetText(name);
        ui->updateButton->onClick.Invoke();
    }
    /// Rows the screen shows: "rank name score", top first.
    std::vector<std::string> ShownRows() {
        std::vector<std::string> shown;
        for (const Ref<DataRow>& row : ui->dataRows) {
            // Unused rows stay in the list but inactive; skipping them makes the result's length
            // the number of rows filled.
            if (row->gameObject().ActiveSelf()) {
                shown.push_back(row->rankText->text + " " + row->nameText->text + " " +
                                row->scoreText->text);
            }
        }
        return shown;
    }

    Engine engine;
    // Bound to the engine, so it must stay declared after it: members are initialised in the order
    // of declaration.
    FrameClock clock{engine};
    LeaderboardUI* ui = nullptr;
};

TEST_F(LeaderboardScreenTest, TheFirstShowingMakesTheRowsHiddenAndLaterShowingsMakeNoMore) {
    EXPECT_TRUE(ui->dataRows.empty()) << "nothing is made before the screen shows";
    ShowBoard();
    // The rows are a fixed pool of ten, made once and reused by later answers, so showing the
    // screen again must leave the count at ten.
    ASSERT_EQ(ui->dataRows.size(), 10u);
    for (const Ref<DataRow>& row : ui->dataRows) {
        ASSERT_TRUE(row);
        EXPECT_FALSE(row->gameObject().ActiveSelf());
        EXPECT_EQ(&row->transform().Parent()->gameObject(), ui->dataRowContainer.Get());
    }
    EXPECT_TRUE(Shown(ui->loadingAnimation));
    EXPECT_FALSE(Shown(ui->leaderBoardPanel));
    Screens().Back();
    ShowBoard();
    EXPECT_EQ(ui->dataRows.size(), 10u);
    EXPECT_EQ(ui->backButton->onClick.ListenerCount(), 1u) << "bound once";
}

TEST_F(LeaderboardScreenTest, ABoardAnswerFillsAsManyRowsAsItHasWithRanksFromOne) {
    // A name of three letters or more is needed here; with a shorter one the notice would open the
    // name panel in place of the board.
    Profile().displayName = "Ace";
    // Ranks are stored from zero and shown from one, so {0, "Zed", 900} reads "1 Zed 900". The
    // country codes mix upper and lower case because the flag lookup has to accept both: "GB"
    // finds "Flags/gb".
    Profile().dataRows = {{0, "Zed", 900, "GB", false},
                          {1, "Ace", 640, "us", true},
                          {2, "Kit", 500, "", false},
                          {3, "Bo", 20, "zz", false}};
    ShowBoard();
    Backend().OnLeaderboardSuccess.Invoke();
    EXPECT_EQ(ShownRows(),
              (std::vector<std::string>{"1 Zed 900", "2 Ace 640", "3 Kit 500", "4 Bo 20"}));
    EXPECT_FALSE(Shown(ui->loadingAnimation));
    EXPECT_TRUE(Shown(ui->leaderBoardPanel));
    EXPECT_FALSE(Shown(ui->addDisplayNamePanel));

    const DataRow& leader = *ui->dataRows[0];
    EXPECT_EQ(leader.flagImage->sprite, Resources::LoadSprite("Flags/gb"));
    EXPECT_TRUE(leader.flagImage->Enabled());
    EXPECT_FALSE(ui->dataRows[2]->flagImage->Enabled()) << "no location, no flag";
    EXPECT_FALSE(ui->dataRows[3]->flagImage->Enabled()) << "a code with no flag";
    EXPECT_EQ(ui->dataRows[1]->bgImage->sprite, ui->dataRows[1]->playerRankBg);
    EXPECT_NE(leader.bgImage->sprite, leader.playerRankBg);
}

struct SetupCase {
    int rank;
    bool isPlayer;
    const char* shownRank;
    const char* medal;  // the library's name, or "" for none shown
};

TEST_F(LeaderboardScreenTest, SetupShowsRankPlusOneTheTopThreeMedalsAndThePlayersBackground) {
    // The rows do not exist until the first showing, so this has to come before dataRows[0] is
    // used.
    ShowBoard();
    DataRow& row = *ui->dataRows[0];
    // Kept before any Setup call, since the player's case below replaces the sprite on this same
    // row.
    const std::shared_ptr<const Sprite> ordinary = row.bgImage->sprite;
    // Every case reuses one row, so their order matters. Rank 3 follows the bronze case to show
    // that a medal is hidden again, and rank 7 follows the player's case to show which background
    // remains.
    const SetupCase cases[] = {
        {0, false, "1", "Leaderboard/GoldMedal"},
        {1, false, "2", "Leaderboard/SilverMedal"},
        {2, false, "3", "Leaderboard/BronzeMedal"},
        {3, false, "4", ""},
        {41, true, "42", ""},
        {7, false, "8", ""},
    };
    for (const SetupCase& c : cases) {
        SCOPED_TRACE(c.rank);
        row.Setup(c.rank, "Pilot", 1234, Resources::LoadSprite("Flags/fr"), c.isPlayer);
        EXPECT_TRUE(row.gameObject().ActiveSelf());
        EXPECT_EQ(row.rankText->text, c.shownRank);
        EXPECT_EQ(row.nameText->text, "Pilot");
        EXPECT_EQ(row.scoreText->text, "1234");
        EXPECT_EQ(row.flagImage->sprite, Resources::LoadSprite("Flags/fr"));
        const bool medalled = *c.medal != '\0';
        EXPECT_EQ(row.medalImage->gameObject().ActiveSelf(), medalled);
        if (medalled) {
            EXPECT_EQ(row.medalImage->sprite, UiSpriteLibrary::Find(c.medal));
        }
    }
    EXPECT_EQ(row.bgImage->sprite, row.playerRankBg)
        << "a reused row keeps the player's background it last showed";
    EXPECT_NE(ordinary, row.playerRankBg);
}

TEST_F(LeaderboardScreenTest, APlayerWithATwoLetterNameIsSentToTheNamePanelFirst) {
    // Two letters is one short of the minimum, so although the answer has a row for this player,
    // the board is held back and the loading animation keeps running.
    Profile().displayName = "Al";
    Profile().dataRows = {{0, "Al", 10, "de", true}};
    ShowBoard();
    Backend().OnLeaderboardSuccess.Invoke();
    EXPECT_TRUE(Shown(ui->addDisplayNamePanel));
    EXPECT_FALSE(Shown(ui->leaderBoardPanel));
    EXPECT_TRUE(Shown(ui->loadingAnimation)) << "still waiting";
    EXPECT_TRUE(ui->displayNameInput->IsFocused()) << "ready for typing";
    // Closing the name panel does not bring up the board, so the back button has to work from the
    // loading state too.
    ui->closeButton->onClick.Invoke();
    EXPECT_FALSE(Shown(ui->addDisplayNamePanel));
    ui->backButton->onClick.Invoke();
    EXPECT_FALSE(Shown(ui->loadingAnimation)) << "the back button still leaves";
}

TEST_F(LeaderboardScreenTest, ATwoCharacterNameIsRefusedBeforeSendingAndThreeAreSent) {
    ShowBoard();
    ui->addOrEditNameButton->onClick.Invoke();
    // Length is counted in characters, not bytes: a byte count would give three here and let the
    // name through.
    TypeName("\xC3\x89v");  // two code points, three bytes
    EXPECT_EQ(SnackText(), LeaderboardUI::kNameTooShort);
    EXPECT_EQ(Backend().OnDisplayNameUpdateSuccess.ListenerCount(), 0u) << "nothing was sent";
    EXPECT_EQ(Backend().OnDisplayNameUpdateError.ListenerCount(), 0u);

    // With the opening above, the panel has now been opened four times; binding on each opening
    // would leave four listeners, and one click would submit four times.
    for (int i = 0; i < 3; ++i) {
        ui->closeButton->onClick.Invoke();
        ui->addOrEditNameButton->onClick.Invoke();
    }
    EXPECT_EQ(ui->updateButton->onClick.ListenerCount(), 1u) << "bound on the first opening";
    // Three characters in four bytes, so it is accepted. Sending adds one listener to each of the
    // two notices.
    TypeName("\xC3\x89va");
    EXPECT_EQ(Backend().OnDisplayNameUpdateSuccess.ListenerCount(), 1u);
    EXPECT_EQ(Backend().OnDisplayNameUpdateError.ListenerCount(), 1u);
    // The first name is still unanswered, so a second submission must not add a second pair of
    // listeners, or one answer would be handled twice.
    TypeName("Eva");
    EXPECT_EQ(Backend().OnDisplayNameUpdateSuccess.ListenerCount(), 1u) << "at most once";
    EXPECT_EQ(Backend().OnDisplayNameUpdateError.ListenerCount(), 1u);
}

TEST_F(LeaderboardScreenTest, ARefusedNameLeavesTheScreenOnceWithTheServicesMessage) {
    ShowBoard();
    ui->addOrEditNameButton->onClick.Invoke();
    TypeName("Eva");
    Backend().OnDisplayNameUpdateError.Invoke("Name is not allowed");
    EXPECT_EQ(SnackText(), "Error : Name is not allowed.Please try again!");
    EXPECT_EQ(Screens().history.size(), 1u) << "back to the start menu";
    EXPECT_EQ(Backend().OnDisplayNameUpdateError.ListenerCount(), 0u);
    // The listener was removed when the first refusal was handled, so a repeated notice must not
    // step back through the screens again.
    Backend().OnDisplayNameUpdateError.Invoke("again");
    EXPECT_EQ(Screens().history.size(), 1u);
}

TEST_F(LeaderboardScreenTest, AnAcceptedNameShowsTheBoardAndLeavingStopsListeningForReads) {
    // The row keeps a name unlike the one submitted below, so the shown text tells stored rows
    // apart from freshly read ones.
    Profile().dataRows = {{0, "Old name", 5, "se", true}};
    ShowBoard();
    EXPECT_EQ(Backend().OnLeaderboardSuccess.ListenerCount(), 1u);
    ui->addOrEditNameButton->onClick.Invoke();
    TypeName("Eva");
    Profile().displayName = "Eva";  // what the manager stores before it raises the notice
    Backend().OnDisplayNameUpdateSuccess.Invoke();
    EXPECT_TRUE(Shown(ui->leaderBoardPanel));
    EXPECT_FALSE(Shown(ui->addDisplayNamePanel));
    EXPECT_EQ(ShownRows(), std::vector<std::string>{"1 Old name 5"}) << "not read again";
    // Leaving must drop the listener, otherwise a read answered later would still act on the
    // hidden screen, and each showing could add another.
    Screens().Back();
    EXPECT_EQ(Backend().OnLeaderboardSuccess.ListenerCount(), 0u);
}

}  // namespace
}  // namespace aero::test
