// The shop's buy button against the real service on loopback.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "game/backend/backend_fixture.h"
#include "game/screens/purchase_item_ui.h"
#include "protocol/messages.h"

namespace aero::test {
namespace {

TEST_F(BackendTest, TheBuyButtonSaysSoBeforeTheOutcomeAndSendsNothingForAnOwnedPlane) {
    BackendManager& manager = LaunchAndLogIn();
    auto* panel = GameObject::Create("PurchaseItemUI")->AddComponent<PurchaseItemUI>();
    panel->currentItem = assets().shop.Find("Plane_1");  // 50 coins of the 100 a player starts with
    ASSERT_NE(panel->currentItem, nullptr);

    panel->BuyItem();
    EXPECT_EQ(SnackText(), "Intiate Request for purchase") << "the answer is still to come";
    Settle();
    EXPECT_EQ(SnackText(), "Purchase Successfull - check inventory");
    EXPECT_EQ(Served(protocol::kPurchasePath), 1);
    // The second press below depends on this: the panel refuses only a plane that is already in
    // the inventory.
    ASSERT_TRUE(assets().inventory.Contains("Plane_1"));
    ASSERT_TRUE(manager.didPuchaseHappened);

    // Taken after the first purchase has settled, so its requests are not counted against the
    // second press.
    const int before = ServedInAll();
    panel->BuyItem();
    EXPECT_EQ(SnackText(), "You already purchased this item, check inventory");
    Settle();
    // Checked again after settling, because a late answer could have replaced the message.
    EXPECT_EQ(SnackText(), "You already purchased this item, check inventory");
    // Still the one request from the first press.
    EXPECT_EQ(Served(protocol::kPurchasePath), 1);
    EXPECT_EQ(ServedInAll(), before) << "nothing at all is sent";
}

}  // namespace
}  // namespace aero::test
