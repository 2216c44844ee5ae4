// The leaderboard screen's name and board flows through the backend manager, against the real
// service on loopback.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <optional>
#include <string>

#include "assets/sprites/flag_painter.h"
#include "engine/core/game_object.h"
#include "engine/ui/resources.h"
#include "game/backend/backend_fixture.h"
#include "game/flow/gameloop_data.h"
#include "game/notifications/snackbar.h"
#include "game/plane/plane_data_list.h"
#include "game/screens/canvas_manager.h"
#include "game/screens/leaderboard_ui.h"
#include "protocol/messages.h"
#include "scenes/layouts/screens.h"

namespace aero::test {
namespace {

/// The game's screens with the leaderboard built, and a manager logged in from a British locale.
class LeaderboardBackendTest : public BackendTest {
  protected:
    // The locale goes in first, then the base fixture, then the screens, and the login comes last.
    // A fatal failure here skips the test body, but TearDown still runs and puts the locale back.
    void SetUp() override {
        if (const char* locale = std::getenv("LC_ALL")) {
            // Copied into a string because the setenv below may overwrite the storage getenv
            // points to. The optional stays empty when the variable was not set, which TearDown
            // needs to tell apart from an empty value.
            savedLocale = locale;
        }
        ::setenv("LC_ALL", "en_GB.UTF-8", 1);
        BackendTest::SetUp();
        FlagPainter::RegisterFlags();
        auto* canvases = GameObject::Create("CanvasManager")->AddComponent<CanvasManager>();
        // ScreenRoot searches this list for the leaderboard's canvas, so it has to be filled
        // before the screen is built.
        canvases->canvasList = BuildScreens();
        BuildLeaderboardScreen(ScreenSite{ScreenRoot(canvases->canvasList, CanvasID::LEADERBOARD),
                                          events(), engine.Asset<GameloopData>(), assets(),
                                          engine.Asset<PlaneDataList>()});
        LaunchAndLogIn();
        ui = engine.FindObjectOfType<LeaderboardUI>(true);
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        BackendTest::TearDown();
        // The environment belongs to the whole process, so a locale left behind would carry over
        // into later tests of the same run.
        if (savedLocale) {
            ::setenv("LC_ALL", savedLocale->c_str(), 1);
        } else {
            ::unsetenv("LC_ALL");
        }
    }

    /// Opens the screen from the menu and waits for what it asked.
    void OpenBoard() {
        CanvasManager::instance->Show(CanvasID::LEADERBOARD);
        Settle();
    }
    // Goes through the input field and the button's listener as a player would, so the name panel
    // must have been opened before; the listener is bound on its first opening.
    void SubmitName(const char* name) {
        ui->displayNameInput->SetText(name);
        ui->updateButton->onClick.Invoke();
        Settle();
    }
    bool Shown(const Ref<GameObject>& object) { return object->ActiveInHierarchy(); }
    // A running total that includes reads made before the screen opened, so tests compare it with
    // a count taken earlier.
    int BoardReads() { return Served(protocol::kLeaderboardPath); }

    std::optional<std::string> savedLocale;
    LeaderboardUI* ui = nullptr;
};

TEST_F(LeaderboardBackendTest, AThreeLetterNameIsSentOnceAndTheNextShowingListsItWithTheFlag) {
    const int readsAtLogin = BoardReads();
    OpenBoard();
    EXPECT_EQ(BoardReads(), readsAtLogin + 1) << "showing the screen reads the board afresh";
    ASSERT_TRUE(Shown(ui->addDisplayNamePanel)) << "a new player is asked for a name first";
    EXPECT_FALSE(Shown(ui->leaderBoardPanel));

    SubmitName("Eva");
    EXPECT_EQ(Served(protocol::kDisplayNamePath), 1);
    EXPECT_EQ(BoardReads(), readsAtLogin + 1) << "an accepted name is not followed by a read";
    EXPECT_FALSE(Shown(ui->addDisplayNamePanel));
    EXPECT_TRUE(Shown(ui->leaderBoardPanel));

    // Submitting the name caused no read, so only a fresh showing can fetch the row: the total
    // goes from one above the login count to two.
    CanvasManager::instance->Back();
    OpenBoard();
    EXPECT_EQ(BoardReads(), readsAtLogin + 2);
    const DataRow& row = *ui->dataRows.at(0);
    EXPECT_EQ(row.rankText->text + " " + row.nameText->text + " " + row.scoreText->text, "1 Eva 0");
    EXPECT_EQ(row.bgImage->sprite, row.playerRankBg) << "the player's own row";
    EXPECT_TRUE(row.flagImage->Enabled());
    EXPECT_EQ(row.flagImage->sprite, Resources::LoadSprite("Flags/gb"))
        << "the flag of the locale's country";
    EXPECT_FALSE(ui->dataRows.at(1)->gameObject().ActiveSelf()) << "the board holds one player";
}

TEST_F(LeaderboardBackendTest, ATwoLetterNameSendsNothingAndKeepsThePanelOpen) {
    OpenBoard();
    // Taken after the board has opened, so the read made by the showing is not mistaken for
    // something the short name sent.
    const auto sent = Backend().Sent();
    SubmitName("Ev");
    EXPECT_EQ(Backend().Sent(), sent);
    EXPECT_EQ(Snackbar::Instance()->messageText->text, LeaderboardUI::kNameTooShort);
    EXPECT_TRUE(Shown(ui->addDisplayNamePanel));
    EXPECT_FALSE(data().hasDisplayName());
}

}  // namespace
}  // namespace aero::test
