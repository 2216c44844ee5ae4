/*
 * Tests grants of currency: gem packs paid for with signed store receipts, and coins for rewarded
 * ads under a daily cap. The test signs receipts with its own keys and gives the server the public
 * half, so it can produce both valid receipts and broken ones. Requests go through the Grant
 * helper, or through one client per thread in the concurrent test, and the resulting balances are
 * read back from the inventory. A new account starts with 5 GM and 100 CN, which the expected
 * totals build on. Each test ends by having CheckBooks find nothing wrong in the database.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "protocol/messages.h"
#include "server/test_backend.h"
#include "server/test_store_keys.h"

namespace aero::server {
namespace {

namespace p = protocol;
using nlohmann::json;
using testing::HttpReply;
using testing::StoreKind;
using testing::TestBackend;
using testing::TestClient;
using testing::TestDatabase;
using testing::TestStoreKeys;

const std::string kPack20 = "com.quellmoor.aerolancet.Gems_20";
const std::string kPack75 = "com.quellmoor.aerolancet.Gems_75";
constexpr std::int64_t kAdCap = 30;

// Starts from the common test title and changes only what grants depend on. One public key is
// trusted, so receipts signed by any other TestStoreKeys fail. Each product maps to the number of
// gems it pays, and a grant must ask for exactly that amount.
TitleSettings ReceiptTitle(const TestStoreKeys& keys) {
    TitleSettings title = TestBackend::TestTitle();
    title.currencies["GM"].grantCap = 1000;
    title.storePublicKeys = {keys.PublicKey()};
    title.gemProducts = {{kPack20, 20}, {kPack75, 75}};
    title.adCoinDailyCap = kAdCap;
    return title;
}

// Amount and receipt are separate arguments so that a test can make them disagree. Without a
// receipt the field is left out altogether, not sent as null.
json GemGrant(std::int64_t amount, const std::optional<p::StoreReceipt>& receipt) {
    json body = {{"amount", amount}, {"currencyCode", "GM"}, {"reason", "gem_pack"}};
    if (receipt) {
        body["receipt"] = *receipt;
    }
    return body;
}

// The reason is what brings a grant under the daily cap: a CN grant with the reason "run" is
// credited even after the cap is used up.
json AdGrant(std::int64_t amount) {
    return {{"amount", amount}, {"currencyCode", "CN"}, {"reason", "rewarded_ad"}};
}

/// Runs `work(i)` on `n` threads that start together.
void AtOnce(int n, const std::function<void(int)>& work) {
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < n; ++i) {
        // Each thread counts itself in and spins until all n have arrived, so that the calls to
        // work overlap as much as possible. The index is copied because the loop goes on changing
        // it. The rest is captured by reference, which holds because every thread is joined before
        // the function returns.
        threads.emplace_back([&, i] {
            ++ready;
            while (ready < n) {
                std::this_thread::yield();
            }
            work(i);
        });
    }
    for (auto& t : threads) {
        t.join();
    }
}

class ReceiptTest : public ::testing::TestWithParam<StoreKind> {
  protected:
    void SetUp() override {
        AERO_SKIP_UNLESS_AVAILABLE(db_);
        // The server gets the public key of keys_, so what the tests sign with keys_ is what it
        // accepts.
        backend_ = std::make_unique<TestBackend>(db_, ReceiptTitle(keys_));
        client_ = std::make_unique<TestClient>(backend_->Port());
        token_ = backend_->Login(*client_, "dev-1");
    }

    // An empty token means the fixture's own account, so this helper cannot send a request without
    // a session. An empty key sends the grant without a request key, and then a repeat counts as a
    // new request.
    HttpReply Grant(const json& body, const std::string& key = "", const std::string& token = "") {
        return client_->Post(p::kAddCurrencyPath, body, token.empty() ? token_ : token, key);
    }

    std::int64_t Balance(const std::string& code, const std::string& token = "") {
        HttpReply r =
            client_->Post(p::kInventoryPath, json::object(), token.empty() ? token_ : token);
        // The fallback of -1 keeps a currency missing from the reply apart from a balance of 0.
        return r.body["balances"].value(code, std::int64_t{-1});
    }

    // The keys and the database are declared before the server that is built from them, so they
    // also outlive it.
    TestStoreKeys keys_;
    TestDatabase db_{GetParam()};
    std::unique_ptr<TestBackend> backend_;
    std::unique_ptr<TestClient> client_;
    std::string token_;
};

TEST_P(ReceiptTest, AReceiptCreditsOnceAndEveryReplayIsRefused) {
    p::StoreReceipt receipt = keys_.Receipt(kPack75, "tx-1");
    HttpReply first = Grant(GemGrant(75, receipt), "k-1");
    ASSERT_EQ(first.status, 200) << first.body;
    // The starting 5 plus the pack's 75.
    EXPECT_EQ(first.body["balance"], 80);
    // A retry under its request key is the same request, not a replay.
    EXPECT_EQ(Grant(GemGrant(75, receipt), "k-1").body, first.body);

    std::string other = backend_->Login(*client_, "dev-2");
    p::StoreReceipt renamed = receipt;
    // Only the store name changes, while payload and signature stay the same. The receipt must
    // still be recognised as used, so its identity cannot rest on this field.
    renamed.store = "another_store";
    struct Replay {
        const char* what;
        p::StoreReceipt receipt;
        std::string key;
        std::string token;
    };
    const Replay replays[] = {
        {"a new request key", receipt, "k-2", ""},
        {"no request key", receipt, "", ""},
        {"another account", receipt, "", other},
        {"another store name", renamed, "", other},
    };
    for (const Replay& r : replays) {
        HttpReply reply = Grant(GemGrant(75, r.receipt), r.key, r.token);
        EXPECT_EQ(reply.status, 409) << r.what;
        EXPECT_EQ(reply.Code(), "receipt_already_used") << r.what;
        EXPECT_NE(reply.body["error"].value("message", "").find("receipt already used"),
                  std::string::npos)
            << r.what << ": " << reply.body;
    }
    // Neither account gained from the replays: the first keeps 80 and the second its starting 5.
    EXPECT_EQ(Balance("GM"), 80);
    EXPECT_EQ(Balance("GM", other), 5);
    // The refusals do not block the account, and a fresh receipt takes it from 80 to 100.
    HttpReply next = Grant(GemGrant(20, keys_.Receipt(kPack20, "tx-2")));
    EXPECT_EQ(next.body["balance"], 100) << next.body;
    // One row for tx-1 and one for tx-2. The retry and the four replays left none.
    EXPECT_EQ(db_.Open()->Open()->Run("SELECT COUNT(*) FROM store_receipts").Int(0, 0), 2);
    EXPECT_EQ(testing::CheckBooks(*db_.Open()), "");
}

TEST_P(ReceiptTest, MissingForgedMalformedAndMismatchedReceiptsCreditNothing) {
    // A second key pair, whose public key the server was never given.
    TestStoreKeys stranger;
    p::StoreReceipt good = keys_.Receipt(kPack75, "tx-good");
    p::StoreReceipt flipped = good;
    // The signature keeps its length and stays within the base64 alphabet, but one character
    // differs.
    flipped.signature[10] = flipped.signature[10] == 'A' ? 'B' : 'A';
    p::StoreReceipt swapped = keys_.Receipt(kPack75, "tx-a");
    // Both halves come from the trusted key, but the signature belongs to tx-a and the payload to
    // tx-b.
    swapped.payload = keys_.Receipt(kPack75, "tx-b").payload;
    p::StoreReceipt notBase64 = good;
    notBase64.payload = "not base64!";
    p::StoreReceipt shortSignature = good;
    // This is well-formed base64 that decodes to 63 bytes, so the encoding is not what gets it
    // refused.
    shortSignature.signature = testing::Base64(std::string(63, 'x'));
    struct Case {
        const char* what;
        json body;
        int status;
        const char* code;
    };
    // Receipts that are missing, badly formed or wrongly signed answer 400, while sound ones that
    // do not fit the product or amount answer 409. Sign puts a valid signature on any text, which
    // lets the bad payloads get past the signature and fail on their content.
    const Case cases[] = {
        {"no receipt", GemGrant(75, std::nullopt), 400, "receipt_missing"},
        {"a changed signature", GemGrant(75, flipped), 400, "receipt_invalid"},
        {"an untrusted store's key", GemGrant(75, stranger.Receipt(kPack75, "tx-s")), 400,
         "receipt_invalid"},
        {"another receipt's payload", GemGrant(75, swapped), 400, "receipt_invalid"},
        {"a payload that is not base64", GemGrant(75, notBase64), 400, "receipt_invalid"},
        {"a 63-byte signature", GemGrant(75, shortSignature), 400, "receipt_invalid"},
        {"a signed payload that is not JSON", GemGrant(75, keys_.Sign("{productId")), 400,
         "receipt_invalid"},
        {"no transaction id",
         GemGrant(75, keys_.Sign(json({{"productId", kPack75}, {"purchasedAt", 1}}).dump())), 400,
         "receipt_invalid"},
        {"a purchase time as text",
         GemGrant(75, keys_.Sign(json({{"productId", kPack75},
                                       {"transactionId", "tx-t"},
                                       {"purchasedAt", "today"}})
                                     .dump())),
         400, "receipt_invalid"},
        {"an unknown product",
         GemGrant(75, keys_.Receipt("com.quellmoor.aerolancet.Gems_9999", "tx-u")), 409,
         "receipt_product_mismatch"},
        {"the wrong amount for the pack", GemGrant(20, good), 409, "receipt_product_mismatch"},
        {"a receipt on a coin grant",
         {{"amount", 10}, {"currencyCode", "CN"}, {"receipt", good}},
         400,
         "bad_request"},
        {"a receipt that is not an object",
         {{"amount", 75}, {"currencyCode", "GM"}, {"receipt", "abc"}},
         400,
         "bad_request"},
    };
    for (const Case& c : cases) {
        HttpReply r = Grant(c.body);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.body;
        EXPECT_EQ(r.Code(), c.code) << c.what << ": " << r.body;
        EXPECT_FALSE(r.body["error"].value("message", "").empty()) << c.what;
    }
    HttpReply forged = Grant(GemGrant(75, flipped));
    EXPECT_NE(forged.body["error"].value("message", "").find("receipt signature is not valid"),
              std::string::npos)
        << forged.body;
    // After all the refusals both balances are still at their starting values.
    EXPECT_EQ(Balance("GM"), 5);
    EXPECT_EQ(Balance("CN"), 100);
    // A refused grant leaves its receipt unused.
    HttpReply right = Grant(GemGrant(75, good));
    // This same receipt was already turned down with the wrong amount and on a coin grant, and
    // neither attempt used it up.
    EXPECT_EQ(right.status, 200) << right.body;
    EXPECT_EQ(Balance("GM"), 80);
    EXPECT_EQ(testing::CheckBooks(*db_.Open()), "");
}

TEST_P(ReceiptTest, AdCoinsAreCappedPerAccountAndUtcDay) {
    std::string other = backend_->Login(*client_, "dev-2");
    // 1,700,006,400 is 19,676 × 86,400, a midnight in UTC, so one second less is the end of the
    // day before.
    const std::int64_t lastSecond = 1'700'006'400 - 1;  // 23:59:59 UTC
    struct Step {
        std::int64_t now;
        json body;
        std::string key;
        bool other;
        const char* code;  // "" when credited
        std::int64_t balance;
    };
    // The steps build on each other and must run in order. After 10 and 15 the day stands at 25 of
    // 30, so another 10 is refused whole rather than cut to 5. The retry of a-1 is not counted
    // again, and 5 then fills the cap exactly. The second account has a cap of its own. One second
    // later a new day allows 30 again, though 31 in one grant is still too much.
    const Step steps[] = {
        {lastSecond, AdGrant(10), "", false, "", 110},
        {lastSecond, AdGrant(15), "a-1", false, "", 125},
        {lastSecond, AdGrant(10), "", false, "ad_reward_cap_reached", 125},
        {lastSecond, AdGrant(15), "a-1", false, "", 125},  // a retry answers as the first time
        {lastSecond, AdGrant(5), "", false, "", 130},
        {lastSecond, AdGrant(1), "", false, "ad_reward_cap_reached", 130},
        {lastSecond, AdGrant(30), "", true, "", 130},
        {lastSecond,
         {{"amount", 10}, {"currencyCode", "CN"}, {"reason", "run"}},
         "",
         false,
         "",
         140},
        {lastSecond + 1, AdGrant(31), "", false, "ad_reward_cap_reached", 140},
        {lastSecond + 1, AdGrant(30), "", false, "", 170},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& s = steps[i];
        backend_->Now() = s.now;
        HttpReply r = Grant(s.body, s.key, s.other ? other : "");
        EXPECT_EQ(r.Code(), s.code) << "step " << i << ": " << r.body;
        // An empty code marks a credited step, so the 409 and its message are checked for refusals
        // only.
        if (*s.code) {
            EXPECT_EQ(r.status, 409) << "step " << i;
            EXPECT_FALSE(r.body["error"].value("message", "").empty()) << "step " << i;
        }
        // This is the first account's balance even in the step that credits the other one, which
        // is why it stays at 130 there.
        EXPECT_EQ(Balance("CN"), s.balance) << "step " << i;
    }
    EXPECT_EQ(Balance("CN", other), 130);
    EXPECT_EQ(testing::CheckBooks(*db_.Open()), "");
}

TEST_P(ReceiptTest, ConcurrentGrantsCreditOneReceiptOnceAndKeepTheAdCap) {
    // Two servers over one database: the claim must hold across them, not in one process.
    TestBackend second(db_, ReceiptTitle(keys_));
    // Sixteen threads share eight accounts, two threads to each.
    constexpr int kThreads = 16;
    std::vector<std::string> tokens;
    for (int i = 0; i < kThreads / 2; ++i) {
        tokens.push_back(backend_->Login(*client_, "dev-" + std::to_string(i)));
    }
    const json gems = GemGrant(75, keys_.Receipt(kPack75, "tx-race"));
    // The replies are sized before the threads start and each thread writes only its own element,
    // so no lock is needed.
    std::vector<HttpReply> gemReplies(kThreads);
    std::vector<HttpReply> adReplies(kThreads);
    // Odd threads use the second server and even ones the first, so the two threads of an account,
    // such as 6 and 7 for account 3, reach it through different servers. All of them present the
    // same receipt, and all ask for ad coins on account 0.
    AtOnce(kThreads, [&](int i) {
        TestClient client(i % 2 ? second.Port() : backend_->Port());
        gemReplies[i] = client.Post(p::kAddCurrencyPath, gems, tokens[i / 2]);
        adReplies[i] = client.Post(p::kAddCurrencyPath, AdGrant(10), tokens[0]);
    });
    int gemCredits = 0;
    int adCredits = 0;
    for (int i = 0; i < kThreads; ++i) {
        gemCredits += gemReplies[i].status == 200;
        adCredits += adReplies[i].status == 200;
        if (gemReplies[i].status != 200) {
            EXPECT_EQ(gemReplies[i].Code(), "receipt_already_used") << gemReplies[i].body;
        }
        if (adReplies[i].status != 200) {
            EXPECT_EQ(adReplies[i].Code(), "ad_reward_cap_reached") << adReplies[i].body;
        }
    }
    EXPECT_EQ(gemCredits, 1);
    // Sixteen requests for 10 coins compete for a cap of 30, so exactly three succeed.
    EXPECT_EQ(adCredits, kAdCap / 10);
    std::int64_t gemsHeld = 0;
    for (const std::string& token : tokens) {
        gemsHeld += Balance("GM", token);
    }
    // Which account wins the receipt is left open, so the sum is checked: 8 × 5 + 75 = 115.
    EXPECT_EQ(gemsHeld, 5 * static_cast<std::int64_t>(tokens.size()) + 75);
    EXPECT_EQ(Balance("CN", tokens[0]), 100 + kAdCap);
    EXPECT_EQ(testing::CheckBooks(*db_.Open()), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, ReceiptTest,
                         ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres),
                         testing::KindName);

}  // namespace
}  // namespace aero::server
