// A gem pack bought in the sandbox store, credited by the real service on loopback.
#include <gtest/gtest.h>

#include "engine/store/open_purchases.h"
#include "engine/store/standard_purchasing_module.h"
#include "game/backend/backend_fixture.h"
#include "game/iap/iap_manager.h"
#include "support/scripted_prompt.h"

namespace aero::test {
namespace {

class IAPPurchaseTest : public BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        StandardPurchasingModule& module = engine.Service<StandardPurchasingModule>();
        module.sandbox.productsFile =
            std::filesystem::path(AERO_SOURCE_DIR) / "data" / "store_products.json";
        module.sandbox.stateFolder = folder;
        module.sandbox.seedBase64 = kSandboxSeed;
        module.SetPrompt(&prompt, nullptr);
    }

    IAPManager& LaunchStore() {
        GameObject* object = GameObject::Create("IAPManager");
        object->SetActive(false);
        auto* manager = object->AddComponent<IAPManager>();
        manager->gemProducts = {{ProductName::Gems_75, "Gems_75", 75}};
        object->SetActive(true);
        return *manager;
    }

    std::size_t OpenPurchasesKept() {
        return OpenPurchases(folder / "sandbox-store.json").all().size();
    }

    ScriptedPrompt prompt;
};

TEST_F(IAPPurchaseTest, APaidPackIsReportedCompleteAtOnceAndItsGemsCreditedOnce) {
    LaunchAndLogIn();
    IAPManager& gems = LaunchStore();
    Settle();
    int gemFlyIns = 0;
    events().OnAnimateGems.AddListener(nullptr, [&] { ++gemFlyIns; });

    gems.BuyConsumable(ProductName::Gems_75);
    prompt.Choose(true);
    clock.Frames(1);
    // The store has heard Complete before the service answered the grant.
    EXPECT_EQ(OpenPurchasesKept(), 0u);
    EXPECT_EQ(data().gems, 0);
    Settle();
    EXPECT_EQ(data().gems, 75);
    EXPECT_EQ(gemFlyIns, 1);
    EXPECT_EQ(Served("/v1/currency/add"), 1);

    // A second pack is a new purchase with a receipt of its own.
    gems.BuyConsumable(ProductName::Gems_75);
    prompt.Choose(true);
    Settle();
    EXPECT_EQ(data().gems, 150);
}

TEST_F(IAPPurchaseTest, APurchaseItsManagerNeverHeardOfIsCreditedByTheNextOne) {
    LaunchAndLogIn();
    IAPManager& first = LaunchStore();
    Settle();
    first.BuyConsumable(ProductName::Gems_75);
    // The manager goes with its scene before the player's Buy is reported.
    Destroy(&first.gameObject());
    clock.Frames(1);
    prompt.Choose(true);
    Settle();
    EXPECT_EQ(OpenPurchasesKept(), 1u) << "kept by the store until someone hears it";
    EXPECT_EQ(data().gems, 0);

    LaunchStore();
    Settle();
    EXPECT_EQ(data().gems, 75);
    EXPECT_EQ(OpenPurchasesKept(), 0u);
    EXPECT_EQ(Served("/v1/currency/add"), 1);
}

}  // namespace
}  // namespace aero::test
