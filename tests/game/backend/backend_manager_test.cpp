/*
 * Drives a BackendManager through login, name, leaderboard and currency exchanges against a live
 * loopback service, then checks three sides: the shared game data, the snackbar text and the
 * service's own request log. Launching only creates the manager, so listeners and probes can still
 * be set before Settle runs the frames that carry requests and answers. Grants that cannot be
 * delivered wait in the client's unsent queue, and the later tests follow them through a server
 * outage or an offline start into the next login.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "game/backend/backend_fixture.h"
#include "protocol/messages.h"

namespace aero::test {
namespace {

TEST_F(BackendTest, TheFirstLaunchCreatesTheAccountAndReadsBalancesCatalogAndBoard) {
    int logins = 0;
    BackendManager& manager = Launch();
    // Adding the listener after Launch misses nothing, because the manager logs in from its start
    // in the next frame, which Settle runs.
    manager.OnLoginSuccess.AddListener(nullptr, [&] { ++logins; });
    Settle();
    EXPECT_EQ(logins, 1);
    EXPECT_FALSE(manager.loggedInPlayerID.empty());
    EXPECT_FALSE(data().hasDisplayName()) << "a new account has no name";
    EXPECT_EQ(data().coins, kStartingCoins);
    EXPECT_EQ(assets().shop.Count(), 3u);
    ASSERT_EQ(data().dataRows.size(), 1u) << "the board holds the player alone";
    EXPECT_TRUE(data().dataRows[0].isPlayer);
    EXPECT_EQ(data().dataRows[0].rank, 0);
    for (const char* path :
         {protocol::kLoginPath, protocol::kCatalogPath, protocol::kLeaderboardPath}) {
        EXPECT_EQ(Served(path), 1) << path;
    }
    // The balance read, then the catalog's inventory read.
    EXPECT_EQ(Served(protocol::kInventoryPath), 2);
}

TEST_F(BackendTest, AnOfflineStartShowsTheLastingSnackbarAndSendsNothing) {
    Reachability::SetOffline(true);
    BackendManager& manager = Launch();
    clock.Seconds(10);
    EXPECT_TRUE(manager.loggedInPlayerID.empty());
    EXPECT_TRUE(SnackVisible()) << "it stays until dismissed";
    EXPECT_EQ(SnackText(), "Unable to login.Please check connection!");
    Snackbar::Instance()->button->onClick.Invoke();
    clock.Seconds(0.5);
    EXPECT_FALSE(SnackVisible());
    EXPECT_EQ(Backend().Sent(), 0);
    EXPECT_EQ(ServedInAll(), 0);
}

TEST_F(BackendTest, ANameOfThreeCharactersCountsAndTwoDoNot) {
    BackendManager& manager = LaunchAndLogIn();
    int accepted = 0;
    std::vector<std::string> refused;
    manager.OnDisplayNameUpdateSuccess.AddListener(nullptr, [&] { ++accepted; });
    manager.OnDisplayNameUpdateError.AddListener(
        nullptr, [&](const std::string& message) { refused.push_back(message); });
    struct Case {
        const char* name;
        bool counts;
    };
    // "Zé" is two characters but three bytes in UTF-8, so a check that counted bytes would accept
    // it.
    for (const Case c : {Case{"Abc", true}, Case{"Zé", false}}) {
        data().displayName = c.name;
        EXPECT_EQ(data().hasDisplayName(), c.counts) << c.name;
    }
    // The loop above left "Zé" in the shared data, so finding "Abc" afterwards shows that the
    // accepted update wrote it.
    manager.SubmitDisplayName("Abc");
    Settle();
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(data().displayName, "Abc");
    // The manager sends what it is given; the service refuses it and the name stays.
    manager.SubmitDisplayName("Ab");
    Settle();
    EXPECT_EQ(accepted, 1);
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_FALSE(refused[0].empty());
    EXPECT_EQ(data().displayName, "Abc");
    EXPECT_EQ(Served(protocol::kDisplayNamePath), 2);
}

TEST_F(BackendTest, ALoginAnswerWithAnEmptyEmailClearsTheRecoveryFlag) {
    // Set before the launch so that the login answer has something to clear.
    data().hasEmailPasswordRecovery = true;
    LaunchAndLogIn();
    EXPECT_FALSE(data().hasEmailPasswordRecovery);
}

TEST_F(BackendTest, AFailedLoginShowsTheServicesMessageAndLogsIt) {
    std::vector<std::string> errors;
    Log::SetSink([&](LogLevel level, std::string_view message) {
        if (level == LogLevel::Error) {
            errors.emplace_back(message);
        }
    });
    StopServer();
    BackendManager& manager = Launch();
    // With the service stopped, its health probe could not succeed. Answering true lets the
    // manager pass the reachability check, so the login request itself fails and yields a network
    // error, not the offline message.
    Reachability::SetProbe([](Reachability::Answer answer) { answer(true); });
    Settle();
    EXPECT_TRUE(manager.loggedInPlayerID.empty());
    EXPECT_TRUE(SnackText().starts_with("Network error :")) << SnackText();
    EXPECT_GT(SnackText().size(), std::string("Network error :").size());
    ASSERT_EQ(errors.size(), 1u);
    // "Network error :" is 15 characters long, so substr(15) leaves the bare message, which the
    // log carries behind its own prefix.
    EXPECT_EQ(errors[0], "BACKEND ERROR :" + SnackText().substr(15));
}

TEST_F(BackendTest, AScorePostIsFollowedByABoardReadThatSetsTheXp) {
    BackendManager& manager = LaunchAndLogIn();
    int boards = 0;
    manager.OnLeaderboardSuccess.AddListener(nullptr, [&] { ++boards; });
    // Both posts go out before a frame runs. Their sum is 12 + 5 = 17, and the board is read three
    // times: once after login and once per post.
    manager.SendLeaderboard(12);
    manager.SendLeaderboard(5);
    Settle();
    EXPECT_EQ(boards, 2);
    EXPECT_EQ(data().xp, 17) << "the statistic adds the posts up";
    ASSERT_EQ(data().dataRows.size(), 1u);
    EXPECT_EQ(data().dataRows[0].score, 17);
    EXPECT_EQ(Served(protocol::kLeaderboardPath), 3);
    EXPECT_TRUE(Backend().Unsent().Pending().empty());
}

TEST_F(BackendTest, AGrantMadeWhileTheServerIsDownArrivesOnceAfterTheNextLogin) {
    BackendManager& first = LaunchAndLogIn();
    StopServer();
    first.AddVirtualCurrency(30, CurrencyCode::CN);
    Settle();
    EXPECT_TRUE(SnackText().starts_with("Network error :")) << SnackText();
    EXPECT_EQ(data().coins, kStartingCoins);
    ASSERT_EQ(Backend().Unsent().Pending().size(), 1u) << "kept in the data folder";

    StartServer();
    engine.Destroy(&first.gameObject());  // the scene reloads: a new manager logs in again
    clock.Frames(1);
    Launch();
    Settle();
    // The request log belongs to the fixture and spans both server runs, so one entry means the
    // grant was neither lost nor repeated: 100 + 30 = 130 coins.
    EXPECT_EQ(Served(protocol::kAddCurrencyPath), 1);
    EXPECT_EQ(data().coins, kStartingCoins + 30);
    EXPECT_TRUE(Backend().Unsent().Pending().empty());

    // A later launch finds nothing left to send.
    BackendClient fresh;
    EXPECT_TRUE(fresh.Unsent().Pending().empty());
}

TEST_F(BackendTest, AGrantMadeBeforeAnyLoginIsKeptAndSentAfterIt) {
    Reachability::SetOffline(true);
    BackendManager& offline = Launch();
    clock.Frames(2);
    offline.AddVirtualCurrency(40, CurrencyCode::CN);
    // No frame runs between the grant and this check: without a login the client refuses at once,
    // and the snackbar already shows why.
    EXPECT_EQ(SnackText(), std::string("Network error :") + BackendClient::kNotLoggedIn);
    EXPECT_EQ(ServedInAll(), 0);

    Reachability::SetOffline(false);
    engine.Destroy(&offline.gameObject());
    clock.Frames(1);
    LaunchAndLogIn();
    Settle();
    EXPECT_EQ(Served(protocol::kAddCurrencyPath), 1);
    EXPECT_EQ(data().coins, kStartingCoins + 40);
}

}  // namespace
}  // namespace aero::test
