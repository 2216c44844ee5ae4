/*
 * Checks that leaderboard requests sent in batches get the same answers as when handled one at a
 * time. The test logs in five accounts, gives four of them a score, and prepares good, refused and
 * non-leaderboard requests. It sends two batches on one connection before taking either, then
 * repeats each request through Handle and compares status and body. Answers are matched to
 * requests by position, so the order of sending and taking matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <span>

#include "protocol/messages.h"
#include "server/schema.h"
#include "server/secrets.h"
#include "server/service.h"
#include "server/test_backend.h"

namespace aero::server {
namespace {

namespace p = protocol;
using nlohmann::json;
using testing::StoreKind;
using testing::TestBackend;
using testing::TestDatabase;

class BoardBatchTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    ServiceRequest Post(const std::string& path, const std::string& body,
                        const std::string& token) {
        return {"POST", path, body, token, "", "127.0.0.1"};
    }

    TestDatabase db_{GetParam()};
};

TEST_P(BoardBatchTest, EachAnswerIsTheOneItsRequestGetsAlone) {
    AERO_SKIP_UNLESS_AVAILABLE(db_);
    InitSecrets();
    auto store = db_.Open();
    auto conn = store->Open();
    Migrate(*conn);
    std::int64_t now = 1'000'000;
    // The clock lambda reads now by reference, which keeps time fixed throughout the test.
    Service service(TestBackend::TestTitle(), [&now] { return now; });
    std::vector<std::string> tokens;
    for (int i = 0; i < 5; ++i) {
        json login = {{"customId", "dev-" + std::to_string(i)}, {"createAccount", true}};
        ServiceAnswer answer = service.Handle(*conn, Post(p::kLoginPath, login.dump(), ""));
        ASSERT_EQ(answer.status, 200) << answer.body;
        tokens.push_back(json::parse(answer.body)["sessionToken"]);
        if (i < 4) {  // the last never posts
            json post = {{"statistics", {{{"statisticName", "XP"}, {"value", 100 * i}}}}};
            ASSERT_EQ(
                service.Handle(*conn, Post(p::kStatisticsPath, post.dump(), tokens[i])).status,
                200);
        }
    }
    // Swapping the first character for another one keeps the token's length and form, so it is
    // refused as unknown and not as malformed.
    std::string forged = tokens[0];
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    std::string expired = NewSessionToken();
    // The session row is written directly because a login would give it a future expiry. Its
    // expires_at equals the current time, which must already count as expired. The account id is
    // borrowed from whichever board row comes first.
    conn->Run(
        "INSERT INTO sessions (token_hash, account_id, expires_at) SELECT $1, account_id, "
        "$2 FROM board LIMIT 1",
        {HashToken(expired), now});
    std::string three = json{{"statisticName", "XP"}, {"maxResults", 3}}.dump();
    std::string gold = json{{"statisticName", "Gold"}, {"maxResults", 3}}.dump();
    struct Case {
        ServiceRequest request;
        const char* code;  // "" for an answer
    };
    // Gold with a good token gives unknown_statistic, but Gold with the forged token gives
    // token_invalid, so the token is judged before the statistic. The inventory request at index 9
    // is the one that is no leaderboard request.
    const Case cases[] = {
        {Post(p::kLeaderboardPath, three, tokens[0]), ""},
        {Post(p::kLeaderboardPath, json{{"statisticName", "XP"}}.dump(), tokens[1]), ""},
        {Post(p::kLeaderboardPath, three, forged), "token_invalid"},
        {Post(p::kLeaderboardPath, three, ""), "token_missing"},
        {Post(p::kLeaderboardPath, three, expired), "token_expired"},
        {Post(p::kLeaderboardPath, gold, tokens[2]), "unknown_statistic"},
        {Post(p::kLeaderboardPath, gold, forged), "token_invalid"},
        {Post(p::kLeaderboardPath, "not json", tokens[3]), "bad_request"},
        {Post(p::kLeaderboardPath, three, tokens[4]), ""},
        {Post(p::kInventoryPath, "{}", tokens[3]), ""},
        {Post(p::kLeaderboardPath, three, tokens[3]), ""},
    };
    // The batch holds pointers into cases, which must stay in place until both batches are taken.
    std::vector<const ServiceRequest*> batch;
    for (const Case& c : cases) {
        batch.push_back(&c.request);
    }
    // Two batches in flight, as a worker keeps them: the second, with a request answered on the
    // spot, is sent before the first is taken.
    std::span<const ServiceRequest* const> first(batch.data(), 6);
    // Cases 0 to 5 form the first batch and cases 6 to 10 the second.
    std::span<const ServiceRequest* const> second(batch.data() + 6, batch.size() - 6);
    SentBatch sentFirst = service.SendBatch(*conn, first);
    SentBatch sentSecond = service.SendBatch(*conn, second);
    // The first batch is taken first, with the same span it was sent with, so that together keeps
    // the order of cases.
    std::vector<ServiceAnswer> together = service.TakeBatch(*conn, first, std::move(sentFirst));
    for (ServiceAnswer& answer : service.TakeBatch(*conn, second, std::move(sentSecond))) {
        together.push_back(std::move(answer));
    }
    ASSERT_EQ(together.size(), std::size(cases));
    for (std::size_t i = 0; i < together.size(); ++i) {
        ServiceAnswer alone = service.Handle(*conn, cases[i].request);
        EXPECT_EQ(together[i].status, alone.status) << "case " << i;
        EXPECT_EQ(together[i].body, alone.body) << "case " << i;
        json body = json::parse(together[i].body);
        // An empty code string starts with its terminating zero, which selects the success branch.
        if (*cases[i].code) {
            EXPECT_EQ(body["error"]["code"], cases[i].code) << "case " << i;
        } else {
            EXPECT_EQ(together[i].status, 200) << "case " << i << ": " << together[i].body;
        }
    }
    // Case 8 comes from the account without a score. Four others have scores, so a limit of 3
    // still fills the page.
    EXPECT_EQ(json::parse(together[8].body)["entries"].size(), 3u) << "the scoreless caller";
}

INSTANTIATE_TEST_SUITE_P(Stores, BoardBatchTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

}  // namespace
}  // namespace aero::server
