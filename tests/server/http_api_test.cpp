/*
 * Exercises the HTTP API end to end, on both stores for most tests. The fixture opens a database,
 * starts a backend on it and connects one client, and the tests then post JSON and check status,
 * error code and body. Many tests walk a table of refused requests first and follow it with an
 * accepted one, which also shows that the refusals left no trace. Expected balances build on the
 * 100 CN and 5 GM that a new account holds, so the order of steps within a test matters.
 */
#include <gtest/gtest.h>

#include "protocol/messages.h"
#include "server/test_backend.h"

namespace aero::server {
namespace {

namespace p = protocol;
using nlohmann::json;
using testing::HttpReply;
using testing::StoreKind;
using testing::TestBackend;
using testing::TestClient;
using testing::TestDatabase;

class HttpApiTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        // The availability check comes first, so that no backend is started on a store that cannot
        // be reached.
        AERO_SKIP_UNLESS_AVAILABLE(db_);
        backend_ = std::make_unique<TestBackend>(db_);
        client_ = std::make_unique<TestClient>(backend_->Port());
    }

    HttpReply Post(const char* path, const json& body, const std::string& token,
                   const std::string& key = "") {
        return client_->Post(path, body, token, key);
    }

    // Members are destroyed in reverse order: the client goes first, then the backend, and the
    // database last, since the other two depend on it.
    TestDatabase db_{GetParam()};
    std::unique_ptr<TestBackend> backend_;
    std::unique_ptr<TestClient> client_;
};

TEST_P(HttpApiTest, LoginCreatesOnceAndReturnsTheProfile) {
    HttpReply first = Post(p::kLoginPath,
                           {{"customId", "dev-1"}, {"createAccount", true}, {"country", "GB"}}, "");
    ASSERT_EQ(first.status, 200) << first.body;
    auto answer = first.body.get<p::LoginAnswer>();
    EXPECT_TRUE(answer.newlyCreated);
    EXPECT_EQ(answer.sessionToken.size(), 64u);
    EXPECT_EQ(answer.profile.displayName, "");
    ASSERT_EQ(answer.profile.locations.size(), 1u);
    EXPECT_EQ(answer.profile.locations[0].countryCode, "GB");
    EXPECT_EQ(answer.email, "");

    // createAccount is left out here, which is enough for an account that exists. The country is
    // judged anew at this login: the lower-case gb is not accepted, and the GB from the first
    // login is gone from the profile.
    HttpReply again = Post(p::kLoginPath, {{"customId", "dev-1"}, {"country", "gb"}}, "");
    ASSERT_EQ(again.status, 200) << again.body;
    auto second = again.body.get<p::LoginAnswer>();
    EXPECT_EQ(second.accountId, answer.accountId);
    EXPECT_FALSE(second.newlyCreated);
    EXPECT_NE(second.sessionToken, answer.sessionToken);
    EXPECT_TRUE(second.profile.locations.empty()) << "lower case is no country";

    struct Case {
        json body;
        int status;
        const char* code;
    };
    // A customId that is missing or not a string is a malformed request and gives bad_request. One
    // that is a string with unacceptable content gives custom_id_invalid.
    const Case cases[] = {
        {{{"customId", "unknown"}, {"createAccount", false}}, 404, "account_not_found"},
        {{{"customId", ""}, {"createAccount", true}}, 400, "custom_id_invalid"},
        {{{"customId", "has space"}, {"createAccount", true}}, 400, "custom_id_invalid"},
        {{{"createAccount", true}}, 400, "bad_request"},
        {{{"customId", 5}}, 400, "bad_request"},
    };
    for (const Case& c : cases) {
        HttpReply r = Post(p::kLoginPath, c.body, "");
        EXPECT_EQ(r.status, c.status) << c.body;
        EXPECT_EQ(r.Code(), c.code) << c.body;
        EXPECT_FALSE(r.body["error"].value("message", "").empty());
    }
}

TEST_P(HttpApiTest, DisplayNameRules) {
    std::string token = backend_->Login(*client_, "dev-1");
    struct Case {
        std::string name;
        bool accepted;
    };
    // Three characters pass and two fail, 25 pass and 26 fail. The three 7F bytes are long enough,
    // so they are refused for being control characters. Letters outside ASCII are accepted.
    const Case cases[] = {
        {"Ace", true},
        {"Ab", false},
        {std::string(25, 'x'), true},
        {std::string(26, 'x'), false},
        {"Zoë Ünal", true},
        {"bad\tname", false},
        {" lead", false},
        {"\x7f\x7f\x7f", false},
        {"Пилот", true},
    };
    for (const Case& c : cases) {
        HttpReply r = Post(p::kDisplayNamePath, {{"displayName", c.name}}, token);
        if (c.accepted) {
            EXPECT_EQ(r.status, 200) << c.name << r.body;
            EXPECT_EQ(r.body.value("displayName", ""), c.name);
        } else {
            EXPECT_EQ(r.Code(), "display_name_invalid") << c.name;
        }
    }
    HttpReply login = Post(p::kLoginPath, {{"customId", "dev-1"}}, "");
    // This is the last accepted name in the table, so a new accepted case added after it would
    // change the expected value.
    EXPECT_EQ(login.body["profile"]["displayName"], "Пилот");
}

TEST_P(HttpApiTest, RecoveryRules) {
    std::string a = backend_->Login(*client_, "dev-a");
    std::string b = backend_->Login(*client_, "dev-b");
    json good = {{"email", "pilot@example.org"}, {"username", "Pilot_1"}, {"password", "secret99"}};
    struct Case {
        json body;
        const char* code;
    };
    // The address a@b fails for want of a dot in its domain. The password short7! has seven
    // characters, while the eight of secret99 are accepted further down.
    const Case refused[] = {
        {{{"email", "nope"}, {"username", "pilot2"}, {"password", "secret99"}}, "email_invalid"},
        {{{"email", "a@b"}, {"username", "pilot2"}, {"password", "secret99"}}, "email_invalid"},
        {{{"email", "a@b.io"}, {"username", "p"}, {"password", "secret99"}}, "username_invalid"},
        {{{"email", "a@b.io"}, {"username", "pilot2"}, {"password", "short7!"}},
         "password_too_short"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Post(p::kRecoveryPath, c.body, a).Code(), c.code) << c.body;
    }
    // The refused attempts used this same account, so success here also shows that none of them
    // attached anything to it.
    HttpReply added = Post(p::kRecoveryPath, good, a);
    ASSERT_EQ(added.status, 200) << added.body;
    // The username comes back in lower case. That is why PILOT_1 from the other account counts as
    // taken below.
    EXPECT_EQ(added.body["username"], "pilot_1");
    EXPECT_EQ(Post(p::kRecoveryPath, good, a).Code(), "recovery_already_added");
    json sameName = good;
    sameName["username"] = "PILOT_1";
    EXPECT_EQ(Post(p::kRecoveryPath, sameName, b).Code(), "username_taken");
    HttpReply login = Post(p::kLoginPath, {{"customId", "dev-a"}}, "");
    EXPECT_EQ(login.body["email"], "pilot@example.org");
    // The password is kept only as an Argon2id hash.
    auto stored = db_.Open()->Open()->Run("SELECT password_hash FROM accounts WHERE username = $1",
                                          {std::string("pilot_1")});
    // rfind with position 0 can match only at the start of the text, so a result of 0 means that
    // the hash begins with this prefix.
    EXPECT_EQ(stored.Text(0, 0).rfind("$argon2id$", 0), 0u);
}

TEST_P(HttpApiTest, EconomyOperationsAndRefusals) {
    std::string token = backend_->Login(*client_, "dev-1");
    HttpReply catalog = Post(p::kCatalogPath, {{"catalogVersion", "Shop"}}, token);
    ASSERT_EQ(catalog.status, 200) << catalog.body;
    auto items = catalog.body.get<p::CatalogAnswer>().items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].itemId, "Plane_1");
    EXPECT_EQ(items[0].displayName, "Sparrow");
    EXPECT_EQ(items[1].prices, (std::map<std::string, std::int64_t>{{"CN", 500}, {"GM", 20}}));
    EXPECT_TRUE(items[2].prices.empty());
    EXPECT_EQ(Post(p::kCatalogPath, {{"catalogVersion", "Other"}}, token).Code(),
              "unknown_catalog");

    HttpReply grant = Post(p::kAddCurrencyPath, {{"amount", 40}, {"currencyCode", "CN"}}, token);
    ASSERT_EQ(grant.status, 200) << grant.body;
    EXPECT_EQ(grant.body["currencyCode"], "CN");
    // The new account had 100 CN, and the grant of 40 makes 140. The refusals below are judged
    // against that balance.
    EXPECT_EQ(grant.body["balance"], 140);

    struct Case {
        const char* path;
        json body;
        const char* code;
    };
    // 7.5 is no integer and 1.9e46 does not fit 64 bits, so both are bad_request, while whole
    // numbers out of range are amount_invalid. Plane_1 has no GM price, hence currency_mismatch.
    // Plane_2 costs 500 CN or 20 GM, and the account holds 140 and 5, so both attempts fail for
    // lack of funds.
    const Case refused[] = {
        {p::kAddCurrencyPath, {{"amount", 0}, {"currencyCode", "CN"}}, "amount_invalid"},
        {p::kAddCurrencyPath, {{"amount", -5}, {"currencyCode", "CN"}}, "amount_invalid"},
        {p::kAddCurrencyPath, {{"amount", 1001}, {"currencyCode", "CN"}}, "amount_invalid"},
        {p::kAddCurrencyPath, {{"amount", 51}, {"currencyCode", "GM"}}, "amount_invalid"},
        {p::kAddCurrencyPath, {{"amount", 5}, {"currencyCode", "XX"}}, "unknown_currency"},
        {p::kAddCurrencyPath, {{"amount", 7.5}, {"currencyCode", "CN"}}, "bad_request"},
        {p::kAddCurrencyPath, {{"amount", 1.9e46}, {"currencyCode", "CN"}}, "bad_request"},
        {p::kStatisticsPath,
         {{"statistics", {{{"statisticName", "XP"}, {"value", 1e300}}}}},
         "bad_request"},
        {p::kPurchasePath,
         {{"itemId", "Nope"}, {"price", 50}, {"currencyCode", "CN"}},
         "unknown_item"},
        {p::kPurchasePath,
         {{"itemId", "Plane_1"}, {"price", 49}, {"currencyCode", "CN"}},
         "price_mismatch"},
        {p::kPurchasePath,
         {{"itemId", "Plane_1"}, {"price", 50}, {"currencyCode", "GM"}},
         "currency_mismatch"},
        {p::kPurchasePath,
         {{"itemId", "Plane_2"}, {"price", 500}, {"currencyCode", "CN"}},
         "insufficient_funds"},
        {p::kPurchasePath,
         {{"itemId", "Plane_2"}, {"price", 20}, {"currencyCode", "GM"}},
         "insufficient_funds"},
        {p::kPurchasePath,
         {{"itemId", "Plane_1"}, {"price", "50"}, {"currencyCode", "CN"}},
         "bad_request"},
    };
    for (const Case& c : refused) {
        EXPECT_EQ(Post(c.path, c.body, token).Code(), c.code) << c.path << " " << c.body;
    }
    HttpReply bought = Post(p::kPurchasePath,
                            {{"itemId", "Plane_1"}, {"price", 50}, {"currencyCode", "CN"}}, token);
    ASSERT_EQ(bought.status, 200) << bought.body;
    // 140 - 50 = 90, which also shows that none of the refused requests moved any coins.
    EXPECT_EQ(bought.body["balance"], 90);
    EXPECT_EQ(Post(p::kPurchasePath, {{"itemId", "Plane_1"}, {"price", 50}, {"currencyCode", "CN"}},
                   token)
                  .Code(),
              "item_already_owned");

    HttpReply inventory = Post(p::kInventoryPath, json::object(), token);
    ASSERT_EQ(inventory.status, 200) << inventory.body;
    auto held = inventory.body.get<p::InventoryAnswer>();
    ASSERT_EQ(held.items.size(), 1u);
    EXPECT_EQ(held.items[0].itemId, "Plane_1");
    EXPECT_EQ(held.items[0].catalogVersion, "Shop");
    // GM still stands at the starting 5, because the purchase was paid in CN and the GM requests
    // were refused.
    EXPECT_EQ(held.balances, (std::map<std::string, std::int64_t>{{"CN", 90}, {"GM", 5}}));
    EXPECT_EQ(testing::CheckBooks(*db_.Open()), "");
}

// Sends the same request repeatedly with and without a new key. A repeat under the same key must
// return the first answer without applying the operation again.
TEST_P(HttpApiTest, IdempotencyKeysApplyOnce) {
    std::string token = backend_->Login(*client_, "dev-1");
    json grant = {{"amount", 7}, {"currencyCode", "CN"}, {"reason", "run"}};
    HttpReply first = Post(p::kAddCurrencyPath, grant, token, "k-1");
    HttpReply repeat = Post(p::kAddCurrencyPath, grant, token, "k-1");
    EXPECT_EQ(first.body, repeat.body);
    // One grant of 7 on top of 100 gives 107, and a second application would have given 114. The
    // new key k-2 does apply the grant again and reaches that 114.
    EXPECT_EQ(repeat.body["balance"], 107);
    EXPECT_EQ(Post(p::kAddCurrencyPath, grant, token, "k-2").body["balance"], 114);
    // A refusal is remembered as well; the key then stays bound to it.
    json buy = {{"itemId", "Plane_2"}, {"price", 500}, {"currencyCode", "CN"}};
    EXPECT_EQ(Post(p::kPurchasePath, buy, token, "k-3").Code(), "insufficient_funds");
    EXPECT_EQ(Post(p::kPurchasePath, buy, token, "k-3").Code(), "insufficient_funds");
    // Key k-1 already belongs to a grant, so a purchase under it is refused before funds are
    // considered: the same purchase gave insufficient_funds under k-3.
    EXPECT_EQ(Post(p::kPurchasePath, buy, token, "k-1").Code(), "idempotency_key_reused");
    // A key of 65 characters is too long and makes the request malformed.
    EXPECT_EQ(Post(p::kAddCurrencyPath, grant, token, std::string(65, 'k')).Code(), "bad_request");
    EXPECT_EQ(testing::CheckBooks(*db_.Open()), "");
}

TEST_P(HttpApiTest, EveryOperationNeedsALiveToken) {
    std::string token = backend_->Login(*client_, "dev-1");
    const char* paths[] = {p::kDisplayNamePath, p::kRecoveryPath,  p::kLeaderboardPath,
                           p::kStatisticsPath,  p::kInventoryPath, p::kAddCurrencyPath,
                           p::kCatalogPath,     p::kPurchasePath};
    std::string forged = token;
    // The forged token keeps the right length and differs in one character, while the word short
    // below fails on length. Both must give the same code.
    forged[0] = forged[0] == 'a' ? 'b' : 'a';
    for (const char* path : paths) {
        // The empty object lacks fields that several of these operations need, so getting a token
        // error shows that the token is checked before the body.
        EXPECT_EQ(Post(path, json::object(), "").Code(), "token_missing") << path;
        EXPECT_EQ(Post(path, json::object(), forged).Code(), "token_invalid") << path;
        EXPECT_EQ(Post(path, json::object(), "short").Code(), "token_invalid") << path;
    }
    EXPECT_EQ(Post(p::kInventoryPath, json::object(), token).status, 200);
    // Moves the backend's clock forward by exactly one lifetime. A token is therefore expired at
    // the very second its lifetime ends, not one second later.
    backend_->Now() += TestBackend::TestTitle().tokenLifetimeSeconds;
    for (const char* path : paths) {
        HttpReply r = Post(path, json::object(), token);
        EXPECT_EQ(r.status, 401) << path;
        EXPECT_EQ(r.Code(), "token_expired") << path;
    }
}

TEST_P(HttpApiTest, TransportRefusals) {
    std::string token = backend_->Login(*client_, "dev-1");
    struct Case {
        const char* method;
        const char* path;
        std::string body;
        int status;
        const char* code;
    };
    // A 300-character name gives bad_request here, while one of 26 gave display_name_invalid, so a
    // coarser limit applies before the name rules. The last body is one byte over 16 KiB and is
    // refused for its size with 413, although spaces alone are not JSON either.
    const Case cases[] = {
        {"POST", "/v1/nothing", "{}", 404, "not_found"},
        {"GET", p::kInventoryPath, "", 405, "method_not_allowed"},
        {"POST", p::kInventoryPath, "{not json", 400, "bad_request"},
        {"POST", p::kCatalogPath, "[1,2]", 400, "bad_request"},
        {"POST", p::kDisplayNamePath, json({{"displayName", std::string(300, 'x')}}).dump(), 400,
         "bad_request"},
        {"POST", p::kCatalogPath, std::string(16 * 1024 + 1, ' '), 413, "body_too_large"},
    };
    for (const Case& c : cases) {
        // Send passes the text on as it is, which is needed for bodies that are not valid JSON and
        // for methods other than POST.
        HttpReply r = client_->Send(c.method, c.path, c.body, token);
        EXPECT_EQ(r.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(r.Code(), c.code) << c.method << " " << c.path;
    }
    // The health check is sent without a token and must still answer.
    HttpReply health = client_->Send("GET", p::kHealthPath, "");
    EXPECT_EQ(health.status, 200);
    EXPECT_EQ(health.body["status"], "ok");
}

INSTANTIATE_TEST_SUITE_P(Stores, HttpApiTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

TEST(HttpRateLimit, RefusesWithRetryAfter) {
    TestDatabase db(StoreKind::Sqlite);
    TitleSettings title = TestBackend::TestTitle();
    // At 0.01 requests per second, regaining one request takes 100 seconds, so the allowance does
    // not refill while the test runs.
    title.tokenRatePerSecond = 0.01;
    title.burst = 3;
    TestBackend backend(db, title);
    TestClient client(backend.Port());
    std::string token = backend.Login(client, "dev-1");
    int limited = 0;
    HttpReply last;
    for (int i = 0; i < 6; ++i) {
        last = client.Post(p::kInventoryPath, json::object(), token);
        limited += last.status == 429;
    }
    // The burst of 3 lets the first three requests through and the remaining three get 429. The
    // login does not draw on the token's allowance, or the count would be 4.
    EXPECT_EQ(limited, 3);
    EXPECT_EQ(last.Code(), "rate_limited");
    // last holds the sixth answer, which was limited. Its retry value must be a number of at least
    // 1, so that a client is not told to retry at once.
    EXPECT_GE(std::stoi(last.retryAfter), 1);
}

}  // namespace
}  // namespace aero::server
