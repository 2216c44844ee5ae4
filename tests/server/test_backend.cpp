/*
 * Runs a real backend over a test database with a clock the test controls, and audits the stored
 * balances and items. The constructor starts the server and then imports the catalog over a
 * connection of its own, while Login goes through HTTP like any other client. CheckBooks needs no
 * server, just a store to read from.
 */
#include "server/test_backend.h"

#include <gtest/gtest.h>

#include "protocol/messages.h"
#include "server/economy.h"
#include "server/schema.h"
#include "support/shop_catalog.h"

namespace aero::server::testing {

const char* const kTestCatalog = test::kShopCatalogJson;

TitleSettings TestBackend::TestTitle() {
    TitleSettings title;
    title.currencies = {{"CN", {100, 1000}}, {"GM", {5, 50}}};
    // Limits this high keep a test that sends many requests from one address from being throttled.
    title.tokenRatePerSecond = 1e6;
    title.addressRatePerSecond = 1e6;
    title.burst = 1e6;
    return title;
}

TestBackend::TestBackend(const TestDatabase& db, TitleSettings title)
    : now_(std::make_shared<std::atomic<std::int64_t>>(1'700'000'000)) {
    BackendOptions options;
    options.database = db.Url();
    options.title = title;
    options.databaseWorkers = 4;
    // The callback holds its own share of the clock, so the value outlives whichever of server and
    // fixture goes first. It is atomic because the test can move it while the server reads it.
    auto now = now_;
    options.clock = [now] { return now->load(); };
    options.log = [](std::string_view) {};
    server_ = std::make_unique<BackendServer>(options);
    // Nothing here creates tables, so the import below relies on them existing once Start has
    // returned.
    server_->Start();
    auto connection = db.Open()->Open();
    Transaction tx(*connection, true);
    ImportCatalog(*connection, title, title.defaultCatalog, kTestCatalog);
    tx.Commit();
}

TestBackend::~TestBackend() {
    server_->Stop();
}

std::string TestBackend::Login(TestClient& client, const std::string& device,
                               const std::string& country) {
    // The token is empty because no session exists yet, and Send then leaves its header out.
    HttpReply r =
        client.Post(protocol::kLoginPath,
                    {{"customId", device}, {"createAccount", true}, {"country", country}}, "");
    EXPECT_EQ(r.status, 200) << r.body.dump();
    return r.body.value("sessionToken", "");
}

std::string CheckBooks(Store& store) {
    auto db = store.Open();
    // COALESCE turns the sum of no ledger rows into 0, so a balance of 0 without rows agrees and
    // one of 50 is reported.
    SqlResult diff = db->Run(
        "SELECT b.account_id, b.currency, b.amount, "
        "(SELECT COALESCE(SUM(l.delta), 0) FROM ledger l "
        " WHERE l.account_id = b.account_id AND l.currency = b.currency) "
        "FROM balances b");
    for (std::size_t i = 0; i < diff.Size(); ++i) {
        if (diff.Int(i, 2) != diff.Int(i, 3)) {
            return "account " + diff.Text(i, 0) + " holds " + diff.Text(i, 2) + " " +
                   diff.Text(i, 1) + " but its ledger adds up to " + diff.Text(i, 3);
        }
    }
    SqlResult twice = db->Run(
        "SELECT account_id, item_id FROM inventory GROUP BY account_id, item_id "
        "HAVING COUNT(*) > 1");
    if (!twice.Empty()) {
        return "account " + twice.Text(0, 0) + " owns " + twice.Text(0, 1) + " twice";
    }
    return "";
}

}  // namespace aero::server::testing
