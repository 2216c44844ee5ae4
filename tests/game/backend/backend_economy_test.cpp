/*
 * Runs the client's shop, inventory, purchases and currency grants against the service, and checks
 * what is cached, what is announced and how many requests go out. A call may act at once from the
 * cache and again when the answer arrives, so tests look both before and after Settle, which lets
 * outstanding requests finish. Prices, balances and owned items are read from the client's caches,
 * and refusals from the snack text.
 */
#include <gtest/gtest.h>

#include "game/backend/backend_fixture.h"
#include "protocol/messages.h"

namespace aero::test {
namespace {

TEST_F(BackendTest, TheCatalogIsCachedWithAGemPriceWinningAndNoPriceMeaningZeroCoins) {
    LaunchAndLogIn();
    struct Case {
        const char* id;
        int cost;
        CurrencyCode currency;
    };
    // Listed in the order the service answers, because the loop pairs entries by index; the count
    // is asserted first so that the index stays inside this table.
    const Case cases[] = {
        {"Plane_1", 50, CurrencyCode::CN},
        {"Plane_2", 20, CurrencyCode::GM},
        {"Plane_3", 0, CurrencyCode::CN},
    };
    const ItemList& shop = assets().shop;
    ASSERT_EQ(shop.Count(), 3u);
    for (std::size_t i = 0; i < shop.Count(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(shop.At(i)->id, c.id) << "in answer order";
        EXPECT_EQ(shop.At(i)->cost, c.cost) << c.id;
        EXPECT_EQ(shop.At(i)->currency, c.currency) << c.id;
    }
    EXPECT_EQ(shop.At(1)->displayName, "Falcon");
    EXPECT_EQ(shop.At(1)->description, "Fast");
}

TEST_F(BackendTest, TheCatalogIsReadOncePerLaunch) {
    BackendManager& manager = Launch();
    int shopReady = 0;
    events().OnUserShopSuccess.AddListener(nullptr, [&] { ++shopReady; });
    Settle();
    EXPECT_EQ(shopReady, 1);
    // The number of requests sent is noted once everything has settled. The second call must raise
    // its event before returning and leave that number alone; the last check, after another
    // Settle, rules out a delayed read.
    const int sent = Backend().Sent();
    manager.GetUserCatalogue();
    EXPECT_EQ(shopReady, 2) << "at once, from the cache";
    EXPECT_EQ(Backend().Sent(), sent);
    Settle();
    EXPECT_EQ(Served(protocol::kCatalogPath), 1);
}

TEST_F(BackendTest, TheInventoryNoticeComesTwiceBeforeAPurchaseAndOnceAfter) {
    BackendManager& manager = LaunchAndLogIn();
    int notices = 0;
    manager.OnUserInventorySuccess.AddListener(nullptr, [&] { ++notices; });
    // Before a purchase one call gives two notices: the first from the cache before the call
    // returns, the second when the service has answered.
    manager.GetUserInventory();
    EXPECT_EQ(notices, 1) << "the cached inventory, at once";
    Settle();
    EXPECT_EQ(notices, 2);

    manager.PurchaseItemFromCatalogue(*assets().shop.Find("Plane_1"));
    // Reset after the purchase is started but before its answer is processed, so only notices that
    // follow from the purchase are counted.
    notices = 0;
    Settle();
    EXPECT_TRUE(manager.didPuchaseHappened);
    EXPECT_EQ(SnackText(), "Purchase Successfull - check inventory");
    EXPECT_EQ(notices, 1) << "the purchase's own inventory read, with no early notice";
    EXPECT_EQ(data().coins, kStartingCoins - 50);
    ASSERT_EQ(assets().inventory.Count(), 1u);
    EXPECT_EQ(assets().inventory.Find("Plane_1"), assets().shop.Find("Plane_1"))
        << "the very record of the shop cache";

    // The count still stands at 1 from the purchase. This time the call adds nothing at once, and
    // the answer alone brings it to 2.
    manager.GetUserInventory();
    EXPECT_EQ(notices, 1);
    Settle();
    EXPECT_EQ(notices, 2);
}

TEST_F(BackendTest, BuyingAnOwnedItemSendsNothingAndARefusedPurchaseSaysWhy) {
    BackendManager& manager = LaunchAndLogIn();
    manager.PurchaseItemFromCatalogue(*assets().shop.Find("Plane_1"));
    Settle();
    // Ownership is decided from the cached inventory, so the message appears without waiting and
    // the number of sent requests does not move.
    const int sent = Backend().Sent();
    manager.PurchaseItemFromCatalogue(*assets().shop.Find("Plane_1"));
    EXPECT_EQ(SnackText(), "You already purchased this item, check inventory");
    EXPECT_EQ(Backend().Sent(), sent);
    Settle();
    EXPECT_EQ(Served(protocol::kPurchasePath), 1);

    // 20 gems with none on the account: the service refuses.
    manager.PurchaseItemFromCatalogue(*assets().shop.Find("Plane_2"));
    Settle();
    EXPECT_TRUE(SnackText().starts_with("Network error :")) << SnackText();
    // The text has to be longer than the bare prefix, which shows that a reason follows it.
    EXPECT_GT(SnackText().size(), std::string("Network error :").size());
    EXPECT_FALSE(assets().inventory.Contains("Plane_2"));
}

TEST_F(BackendTest, AnOwnedItemCountsOnceAndOneMissingFromTheShopIsSkipped) {
    BackendManager& manager = LaunchAndLogIn();
    {
        // The service never lets an account own an item twice; an older database might have.
        auto db = server::OpenStore(Database())->Open();
        // CREATE TABLE AS copies the columns and rows but not the keys or unique constraints, so
        // after the rename the table accepts the same item twice. The enclosing block closes this
        // connection before the client reads the inventory.
        db->Script(
            "CREATE TABLE loose AS SELECT * FROM inventory; DROP TABLE inventory;"
            "ALTER TABLE loose RENAME TO inventory;");
        for (const char* row : {"a:Plane_3", "b:Gone", "c:Plane_3", "d:Plane_1"}) {
            // Each entry packs a one-letter row id and an item id: "a:Plane_3" splits into "a" and
            // "Plane_3".
            const std::string text = row;
            db->Run("INSERT INTO inventory VALUES ($1, $2, $3, 'Shop', 0)",
                    {text.substr(0, 1), manager.loggedInPlayerID, text.substr(2)});
        }
    }
    manager.GetUserInventory();
    Settle();
    const ItemList& inventory = assets().inventory;
    // Four rows shrink to two: "Gone" has no shop record and the second Plane_3 is a repeat. The
    // rest keep the order in which they were first met.
    ASSERT_EQ(inventory.Count(), 2u);
    EXPECT_EQ(inventory.At(0)->id, "Plane_3");
    EXPECT_EQ(inventory.At(1)->id, "Plane_1");
}

TEST_F(BackendTest, AGemGrantRaisesTheGemFlyInAndACoinGrantDoesNot) {
    BackendManager& manager = LaunchAndLogIn();
    int gemFlyIns = 0;
    int balances = 0;
    events().OnAnimateGems.AddListener(nullptr, [&] { ++gemFlyIns; });
    manager.OnVirtualCurrencyUpdate.AddListener(nullptr, [&] { ++balances; });
    struct Case {
        const char* what;
        CurrencyCode code;
        int amount;
        bool receipt;
        int coins;
        int gems;
        int gemFlyIns;
        int balances;
    };
    // Expected numbers are running totals, not changes per case. The last row repeats the one
    // before it, which shows that a refused grant alters no balance and raises no event.
    const Case cases[] = {
        {"coins", CurrencyCode::CN, 30, false, kStartingCoins + 30, 0, 0, 1},
        {"a gem pack with its receipt", CurrencyCode::GM, 5, true, kStartingCoins + 30, 5, 1, 2},
        {"gems with no receipt: refused", CurrencyCode::GM, 5, false, kStartingCoins + 30, 5, 1, 2},
    };
    for (const Case& c : cases) {
        // The receipt is prepared for the next grant only, so the gem case after it goes out
        // without one and is refused.
        if (c.receipt) {
            Backend().PrepareNextGrant("gem_pack", store.Receipt(kGemPack, "order-1"));
        }
        manager.AddVirtualCurrency(c.amount, c.code);
        Settle();
        EXPECT_EQ(data().coins, c.coins) << c.what;
        EXPECT_EQ(data().gems, c.gems) << c.what;
        EXPECT_EQ(gemFlyIns, c.gemFlyIns) << c.what;
        EXPECT_EQ(balances, c.balances) << c.what;
    }
    // The last case leaves its refusal in the snack text, and the empty queue shows that the
    // client will not send that grant again later.
    EXPECT_TRUE(SnackText().starts_with("Network error :")) << SnackText();
    EXPECT_TRUE(Backend().Unsent().Pending().empty()) << "a refused grant is not kept";
}

}  // namespace
}  // namespace aero::test
