/*
 * Runs the leaderboard against a live test server and also calls the board functions directly on a
 * connection to its database, once for each store kind. Most tests create accounts by logging in,
 * post XP values in a chosen order and compare the window around a caller with the exact rows
 * expected. That order matters: equal totals rank by which was reached first, and positions count
 * from 0. One test builds an older schema by hand and migrates it, and another moves the server's
 * clock to let a session expire.
 */
#include "server/leaderboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "protocol/messages.h"
#include "server/accounts.h"
#include "server/schema.h"
#include "server/test_backend.h"

namespace aero::server {
namespace {

namespace p = protocol;
using nlohmann::json;
using testing::StoreKind;
using testing::TestBackend;
using testing::TestClient;
using testing::TestDatabase;

class LeaderboardTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    // The availability check has to come first, because the server is built on the database and
    // the client needs the server's port.
    void SetUp() override {
        AERO_SKIP_UNLESS_AVAILABLE(db_);
        backend_ = std::make_unique<TestBackend>(db_);
        client_ = std::make_unique<TestClient>(backend_->Port());
    }

    // Logs in from FR under a custom id made from the name, sets the display name, then sends each
    // value as a request of its own. Values therefore arrive in list order, and players in the
    // order of the calls, which is what decides ties. An empty list gives a named account that has
    // no row on the board.
    std::string Player(const std::string& name, const std::vector<int>& posts) {
        std::string token = backend_->Login(*client_, "dev-" + name, "FR");
        client_->Post(p::kDisplayNamePath, {{"displayName", name}}, token);
        for (int value : posts) {
            auto r = client_->Post(p::kStatisticsPath,
                                   {{"statistics", {{{"statisticName", "XP"}, {"value", value}}}}},
                                   token);
            EXPECT_EQ(r.status, 200) << r.body;
        }
        return token;
    }

    /// "name:position:score" for each row of the caller's window.
    std::vector<std::string> Window(const std::string& token, int rows) {
        auto r = client_->Post(p::kLeaderboardPath, {{"statisticName", "XP"}, {"maxResults", rows}},
                               token);
        EXPECT_EQ(r.status, 200) << r.body;
        std::vector<std::string> out;
        for (const auto& e : r.body.get<p::LeaderboardAnswer>().entries) {
            // The position is written exactly as the server sends it, so the top row reads 0.
            out.push_back(e.profile.displayName + ":" + std::to_string(e.position) + ":" +
                          std::to_string(e.statValue));
        }
        return out;
    }

    // Members are destroyed in reverse order, so the client goes first, then the server, and the
    // database they use last.
    TestDatabase db_{GetParam()};
    std::unique_ptr<TestBackend> backend_;
    std::unique_ptr<TestClient> client_;
};

TEST_P(LeaderboardTest, SumsOrdersTiesByArrivalAndCentresTheWindow) {
    // Bea reaches 300 before Cid does, so she ranks ahead of him.
    std::string ann = Player("Ann", {500});
    // Posts add up rather than replace each other: 100 and then 200 make 300.
    std::string bea = Player("Bea", {100, 200});
    std::string cid = Player("Cid", {300});
    std::string dan = Player("Dan", {50});
    // A post of 0 is accepted and leaves the total at 10.
    std::string eve = Player("Eve", {10, 0});
    std::string fay = Player("Fay", {});  // never posted: last, with 0

    using V = std::vector<std::string>;
    // Cid is at position 2, so three rows put one above him and one below: positions 1 to 3.
    EXPECT_EQ(Window(cid, 3), (V{"Bea:1:300", "Cid:2:300", "Dan:3:50"}));
    EXPECT_EQ(Window(ann, 3), (V{"Ann:0:500", "Bea:1:300", "Cid:2:300"})) << "clipped at the top";
    // Centring Eve, at 4, would start at 3 and run off the end of five rows. The window slides up
    // to start at 2 and still returns three rows.
    EXPECT_EQ(Window(eve, 3), (V{"Cid:2:300", "Dan:3:50", "Eve:4:10"})) << "caller at the bottom";
    // Fay has no row on the board, yet she sees herself after the five who have, at position 5
    // with a score of 0.
    EXPECT_EQ(Window(fay, 3), (V{"Dan:3:50", "Eve:4:10", "Fay:5:0"}));
    EXPECT_EQ(Window(cid, 10).size(), 5u) << "the scoreless caller is not shown to others";
    EXPECT_EQ(Window(fay, 10).size(), 6u);
    EXPECT_EQ(Window(bea, 1), (V{"Bea:1:300"}));

    // A new post moves Dan past both, as the latest to reach his new total.
    Player("Dan2", {});
    client_->Post(p::kStatisticsPath, {{"statistics", {{{"statisticName", "XP"}, {"value", 450}}}}},
                  dan);
    // Dan's 50 + 450 ties Ann's 500. Ann got there first and keeps 0, Dan takes 1, and Bea drops
    // from 1 to 2. The new account Dan2 has no posts and takes no row.
    EXPECT_EQ(Window(dan, 3), (V{"Ann:0:500", "Dan:1:500", "Bea:2:300"}));

    // This reply is read as raw JSON rather than through LeaderboardAnswer, so the field names on
    // the wire are checked too.
    auto r = client_->Post(p::kLeaderboardPath, {{"statisticName", "XP"}, {"maxResults", 2}}, ann);
    auto entry = r.body["entries"][0];
    EXPECT_EQ(entry["profile"]["locations"][0]["countryCode"], "FR");
    EXPECT_EQ(entry["accountId"].get<std::string>().size(), 16u);
}

// Each case sends a valid token and one bad field, and only the error code is compared. An empty
// statistics list is refused as well, rather than accepted as a post with nothing to do.
TEST_P(LeaderboardTest, Refusals) {
    std::string token = Player("Ann", {});
    struct Case {
        const char* path;
        json body;
        const char* code;
    };
    const Case cases[] = {
        {p::kLeaderboardPath, {{"statisticName", "Gold"}, {"maxResults", 10}}, "unknown_statistic"},
        {p::kLeaderboardPath, {{"statisticName", "XP"}, {"maxResults", 0}}, "bad_request"},
        {p::kLeaderboardPath, {{"statisticName", "XP"}, {"maxResults", 101}}, "bad_request"},
        {p::kStatisticsPath,
         {{"statistics", {{{"statisticName", "Gold"}, {"value", 1}}}}},
         "unknown_statistic"},
        {p::kStatisticsPath,
         {{"statistics", {{{"statisticName", "XP"}, {"value", -1}}}}},
         "value_invalid"},
        {p::kStatisticsPath,
         {{"statistics", {{{"statisticName", "XP"}, {"value", 1000001}}}}},
         "value_invalid"},
        {p::kStatisticsPath, {{"statistics", json::array()}}, "bad_request"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(client_->Post(c.path, c.body, token).Code(), c.code) << c.body;
    }
}

TEST_P(LeaderboardTest, PositionsAgreeWithACountOverManyBuckets) {
    // Scores spread over all three count levels, with ties.
    std::mt19937 rng(7);
    std::vector<std::string> ids;
    // This connection sees the rows the server writes, so results of direct calls can be checked
    // against scores posted over HTTP.
    auto db = db_.Open()->Open();
    TitleSettings title = TestBackend::TestTitle();
    std::map<std::string, std::string> tokenOf;
    for (int i = 0; i < 120; ++i) {
        std::string token = backend_->Login(*client_, "dev-" + std::to_string(i));
        // Authenticate turns the token into its account id. The map is keyed by that id because
        // the later loops start from a row of the board and need the token that belongs to it.
        tokenOf[Authenticate(*db, token, backend_->Now())] = token;
        int posts = 1 + static_cast<int>(rng() % 3);
        for (int k = 0; k < posts; ++k) {
            // About one value in four is 0, 1024 or 2048, few enough choices for 120 players to
            // end up with equal totals. The rest are spread from 0 to 999999.
            int value = (rng() % 4 == 0) ? 1024 * static_cast<int>(rng() % 3)
                                         : static_cast<int>(rng() % 1000000);
            client_->Post(p::kStatisticsPath,
                          {{"statistics", {{{"statisticName", "XP"}, {"value", value}}}}}, token);
        }
    }
    // This plain sort of the whole table is the reference order: highest score, then earliest to
    // reach it, then account id, which leaves no two rows equal.
    SqlResult all = db->Run(
        "SELECT account_id FROM board WHERE statistic = 'XP' "
        "ORDER BY score DESC, reached, account_id");
    // Every player posted at least once, so all 120 have a row. The check stops the test on
    // failure because the loops below index up to row 119.
    ASSERT_EQ(all.Size(), 120u);
    for (std::size_t i = 0; i < all.Size(); ++i) {
        BoardPosition pos = FindPosition(*db, "XP", all.Text(i, 0));
        EXPECT_TRUE(pos.onBoard);
        EXPECT_EQ(pos.position, static_cast<std::int64_t>(i));
        EXPECT_EQ(pos.total, 120);
    }
    // Windows of several sizes, near the top, in the middle and at the bottom, against the slice
    // of the counted order.
    TitleSettings wide = title;
    // The limit is raised so that 130 rows, more than the board holds, can be asked for.
    wide.maxLeaderboardRows = 200;
    for (int rows : {1, 2, 10, 33, 64, 130}) {
        // The callers are the first two rows, one in the middle and the last two, so windows get
        // clipped at both ends.
        for (std::int64_t caller : {0, 1, 59, 118, 119}) {
            auto answer = AroundPlayer(*db, wide, all.Text(caller, 0), {"XP", rows});
            // Looking the caller up by session token must give the same answer as looking them up
            // by account id.
            EXPECT_EQ(json(AroundSession(*db, wide, tokenOf.at(all.Text(caller, 0)),
                                         backend_->Now(), {"XP", rows})),
                      json(answer))
                << "rows " << rows << ", caller " << caller;
            std::int64_t want = std::min<std::int64_t>(rows, 120);
            // (want - 1) / 2 rows go above the caller, and with an even count the extra row goes
            // below. For 10 rows, caller 59 starts at 59 - 4 = 55, caller 1 is clamped from -3 to
            // 0, and caller 119 from 115 to 110.
            std::int64_t start = std::clamp<std::int64_t>(caller - (want - 1) / 2, 0, 120 - want);
            ASSERT_EQ(static_cast<std::int64_t>(answer.entries.size()), want)
                << "rows " << rows << ", caller " << caller;
            for (std::int64_t k = 0; k < want; ++k) {
                const auto& e = answer.entries[k];
                EXPECT_EQ(e.position, start + k) << "rows " << rows << ", caller " << caller;
                EXPECT_EQ(e.accountId, all.Text(start + k, 0))
                    << "rows " << rows << ", caller " << caller << ", row " << k;
            }
        }
    }
}

TEST_P(LeaderboardTest, RowsShowTheCurrentNameAndCountryOfTheirAccounts) {
    auto post = [&](const std::string& token, int value) {
        auto r =
            client_->Post(p::kStatisticsPath,
                          {{"statistics", {{{"statisticName", "XP"}, {"value", value}}}}}, token);
        EXPECT_EQ(r.status, 200) << r.body;
    };
    // "name/country" for each row of the caller's window.
    auto rows = [&](const std::string& token) {
        auto r = client_->Post(p::kLeaderboardPath, {{"statisticName", "XP"}, {"maxResults", 10}},
                               token);
        EXPECT_EQ(r.status, 200) << r.body;
        std::vector<std::string> out;
        for (const auto& e : r.body.get<p::LeaderboardAnswer>().entries) {
            const auto& where = e.profile.locations;
            // A dash stands for an account without a location, so a missing country shows up in
            // the comparison instead of reading past an empty list.
            out.push_back(e.profile.displayName + "/" +
                          (where.empty() ? "-" : where[0].countryCode));
        }
        return out;
    };
    // Ann is on the board before she has a name; Cid never posts, so only his account has his.
    std::string ann = backend_->Login(*client_, "dev-ann", "FR");
    post(ann, 100);
    std::string bea = Player("Bea", {50});
    std::string cid = backend_->Login(*client_, "dev-cid", "DE");
    client_->Post(p::kDisplayNamePath, {{"displayName", "Cid"}}, cid);

    using V = std::vector<std::string>;
    // Ann's 100 puts her first, and her missing name comes back as empty text.
    EXPECT_EQ(rows(bea), (V{"/FR", "Bea/FR"}));
    // Ann's row already exists and she posts nothing more, so the rename itself has to reach the
    // board.
    client_->Post(p::kDisplayNamePath, {{"displayName", "Ann"}}, ann);
    EXPECT_EQ(rows(bea), (V{"Ann/FR", "Bea/FR"})) << "a new name";
    // The same custom id leads to the same account, so this login changes Ann's country and adds
    // no player.
    backend_->Login(*client_, "dev-ann", "GB");
    EXPECT_EQ(rows(bea), (V{"Ann/GB", "Bea/FR"})) << "a new country at login";
    // An empty country at login clears the stored one instead of keeping GB.
    backend_->Login(*client_, "dev-ann", "");
    EXPECT_EQ(rows(bea), (V{"Ann/-", "Bea/FR"})) << "no country at login";
    EXPECT_EQ(rows(cid), (V{"Ann/-", "Bea/FR", "Cid/DE"})) << "a caller off the board";
}

TEST_P(LeaderboardTest, AnUpgradedBoardTakesItsNamesFromTheAccounts) {
    // A second database is needed because this one must stop part way through the migrations, away
    // from the one the fixture's server runs on.
    TestDatabase old(GetParam());
    auto store = old.Open();
    auto db = store->Open();
    // The schema before board rows kept their account's name and country.
    const std::vector<Migration>& all = SchemaMigrations();
    // The first four steps are taken by place in the list, so the test relies on later migrations
    // being added at the end.
    Migrate(*db, std::vector<Migration>(all.begin(), all.begin() + 4));
    // B2 has neither name nor country, to show how NULLs in the accounts table come through the
    // upgrade.
    db->Script(
        "INSERT INTO accounts (id, custom_id, display_name, country, created_at) VALUES "
        "('A1', 'dev-a', 'Ann', 'FR', 0), ('B2', 'dev-b', NULL, NULL, 0)");
    db->Script(
        "INSERT INTO board (statistic, account_id, score, neg_score, reached) VALUES "
        "('XP', 'A1', 7, -7, 1), ('XP', 'B2', 3, -3, 2)");
    // The counts are written by hand and have to agree with the two board rows: scores 7 and 3
    // have a bucket each at level 0 and share bucket 0, with a count of 2, at levels 1 to 3.
    db->Script(
        "INSERT INTO board_counts (statistic, level, bucket, n) VALUES ('XP', 0, 7, 1), "
        "('XP', 0, 3, 1), ('XP', 1, 0, 2), ('XP', 2, 0, 2), ('XP', 3, 0, 2)");
    Migrate(*db);

    auto answer = AroundPlayer(*db, TestBackend::TestTitle(), "B2", {"XP", 10});
    ASSERT_EQ(answer.entries.size(), 2u);
    EXPECT_EQ(answer.entries[0].accountId, "A1");
    EXPECT_EQ(answer.entries[0].profile.displayName, "Ann");
    ASSERT_EQ(answer.entries[0].profile.locations.size(), 1u);
    EXPECT_EQ(answer.entries[0].profile.locations[0].countryCode, "FR");
    EXPECT_EQ(answer.entries[1].profile.displayName, "");
    EXPECT_TRUE(answer.entries[1].profile.locations.empty());
}

TEST_P(LeaderboardTest, AWellFormedReadStillNeedsALiveSessionFirst) {
    std::string token = Player("Ann", {5});
    std::string forged = token;
    // The replacement always differs from the first character, so the token keeps its length but
    // is no longer the one issued.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    json good = {{"statisticName", "XP"}, {"maxResults", 10}};
    json wrong = {{"statisticName", "Gold"}, {"maxResults", 10}};
    struct Case {
        std::string token;
        json body;
        const char* code;
    };
    auto check = [&](const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            EXPECT_EQ(client_->Post(p::kLeaderboardPath, c.body, c.token).Code(), c.code)
                << c.token << " " << c.body;
        }
    };
    // The forged token with an unknown statistic still answers token_invalid, which shows that the
    // session is judged before the body. Only with a live token does the bad statistic get
    // reported.
    check({{"", good, "token_missing"},
           {"short", good, "token_invalid"},
           {forged, good, "token_invalid"},
           {forged, wrong, "token_invalid"},
           {token, wrong, "unknown_statistic"}});
    EXPECT_EQ(client_->Post(p::kLeaderboardPath, good, token).status, 200);
    // The clock moves by exactly one lifetime, so a session has already ended at that second and
    // not one later.
    backend_->Now() += TestBackend::TestTitle().tokenLifetimeSeconds;
    check({{token, good, "token_expired"}, {token, wrong, "token_expired"}});
}

INSTANTIATE_TEST_SUITE_P(Stores, LeaderboardTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

}  // namespace
}  // namespace aero::server
