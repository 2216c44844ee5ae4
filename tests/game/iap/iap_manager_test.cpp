/*
 * Puts an IAPManager in front of the sandbox store and checks what the player gets to see: texts
 * on the shop tiles, questions at the prompt, and messages in the snackbar or the log. Launch
 * builds a shop and a manager in a new engine, and Ready runs the two frames in which the store
 * answers. A purchase then goes from BuyConsumable or a tile click to `prompt`, and Choose
 * followed by one frame brings the result back. A purchase tried before Ready meets a store that
 * is not initialized.
 */
#include "game/iap/iap_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/diag/log.h"
#include "engine/store/standard_purchasing_module.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/resources.h"
#include "game/iap/iap_gem_item.h"
#include "game/notifications/snackbar.h"
#include "scenes/templates/notification_templates.h"
#include "support/frame_clock.h"
#include "support/scripted_prompt.h"

namespace aero::test {
namespace {

const std::filesystem::path kData = std::filesystem::path(AERO_SOURCE_DIR) / "data";

/// A shop of `tiles` tiles and a manager selling `packs` through the sandbox store over the
/// shipped prices, each launch a fresh engine over the same state folder.
class IAPManagerTest : public ::testing::Test {
  protected:
    IAPManagerTest() {
        // The process id keeps test processes running side by side apart, the counter keeps the
        // fixtures within one process apart.
        static int runs = 0;
        state = std::filesystem::temp_directory_path() /
                ("aerolancet-iap-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        // Process ids get reused, so a folder left by an earlier process may have this name; its
        // saved purchases must not leak in.
        std::filesystem::remove_all(state);
    }
    ~IAPManagerTest() override {
        // Sinks set by the tests write into a vector local to the test body, which is gone by now,
        // so the sink goes before the teardown can log anything.
        Log::SetSink(nullptr);
        tilesMade.clear();
        clock.reset();
        engine.reset();
        Resources::Clear();
        std::filesystem::remove_all(state);
    }

    /// A new engine whose sandbox store fails as `settings` says; the manager is built but the
    /// store not yet asked.
    void Launch(std::vector<GemProduct> packs, int tiles,
                std::optional<InitializationFailureReason> initFailure = std::nullopt,
                std::optional<PurchaseFailureReason> purchaseFailure = std::nullopt) {
        // Same order as in the destructor: the tile references and the clock depend on the engine
        // and go first. The state folder is left alone, so a later launch in the same test starts
        // from what the store kept there.
        tilesMade.clear();
        clock.reset();
        // Reset before the make_unique below; assigning over the old pointer would construct the
        // second engine while the first was still alive.
        engine.reset();
        Resources::Clear();
        engine = std::make_unique<Engine>();
        clock = std::make_unique<FrameClock>(*engine);
        RegisterNotificationTemplates();
        StandardPurchasingModule& module = engine->Service<StandardPurchasingModule>();
        module.sandbox.productsFile = kData / "store_products.json";
        module.sandbox.stateFolder = state;
        module.sandbox.initializationFailure = initFailure;
        module.sandbox.purchaseFailure = purchaseFailure;
        module.SetPrompt(&prompt, nullptr);
        // The module was handed the address of `prompt`, so the new value is assigned into the
        // same object; this drops the questions of an earlier launch.
        prompt = ScriptedPrompt();

        GameObject* shop = CreateUIObject("Shop");
        for (int i = 0; i < tiles; ++i) {
            auto* tile = CreateUIObject("Tile", &shop->transform())->AddComponent<IAPGemItem>();
            tile->productName = ProductName::Gems_20;
            tile->gemAmountText =
                CreateUIObject("Amount", &tile->transform())->AddComponent<Text>();
            // A marker: a tile still reading "scene" after Ready was not filled by the manager.
            tile->gemAmountText->text = "scene";
            tile->costText = CreateUIObject("Cost", &tile->transform())->AddComponent<Text>();
            tile->costText->text = "scene";
            tilesMade.emplace_back(tile);
        }
        GameObject* object = GameObject::Create("IAPManager");
        // Inactive while the component is added, so that the manager wakes at SetActive(true) with
        // its packs and tiles already in place.
        object->SetActive(false);
        manager = object->AddComponent<IAPManager>();
        manager->gemProducts = std::move(packs);
        manager->IAPGemItems = tilesMade;
        object->SetActive(true);
    }

    /// Starts the manager and lets the store answer.
    void Ready() { clock->Frames(2); }

    // Snackbar::Instance() creates a snackbar when there is none. A test that wants to show that
    // nothing was reported has to use FindObjectOfType, and before its first call to this.
    std::string Snack() {
        const Ref<Text>& text = Snackbar::Instance()->messageText;
        return text ? text->text : "";
    }
    bool SnackHasButton() { return Snackbar::Instance()->button->gameObject().ActiveSelf(); }

    static std::vector<GemProduct> TwoPacks() {
        return {{ProductName::Gems_120, "Gems_120", 120}, {ProductName::Gems_20, "Gems_20", 20}};
    }

    std::filesystem::path state;
    ScriptedPrompt prompt;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameClock> clock;
    std::vector<Ref<IAPGemItem>> tilesMade;
    IAPManager* manager = nullptr;
};

// Packs go to tiles by position, and a pack the store lacks does not move the later ones up: pack
// 2 still lands on tile 2, with "20" and "EUR 0,49 €".
TEST_F(IAPManagerTest, FillsItsTilesFromTheStoreAndLeavesTheRestAsTheSceneMadeThem) {
    // The second pack is not in the store: its tile keeps its texts; the third tile has no pack.
    Launch({{ProductName::Gems_120, "Gems_120", 120},
            {ProductName::Gems_250, "Unlisted", 250},
            {ProductName::Gems_20, "Gems_20", 20}},
           3);
    // Launch gives each tile Gems_20, which is also what pack 2 would write. Starting from Gems_75
    // makes the Gems_20 expected below proof that the manager set it.
    tilesMade[2]->productName = ProductName::Gems_75;
    Ready();
    EXPECT_EQ(tilesMade[0]->gemAmountText->text, "120");
    EXPECT_EQ(tilesMade[0]->costText->text, "EUR 1,99 €");
    EXPECT_EQ(tilesMade[0]->productName, ProductName::Gems_120);
    EXPECT_EQ(tilesMade[1]->gemAmountText->text, "scene");
    EXPECT_EQ(tilesMade[1]->costText->text, "scene");
    // Gems_20 is the value from Launch, so a pack that is not sold leaves the tile's product alone
    // as well as its texts.
    EXPECT_EQ(tilesMade[1]->productName, ProductName::Gems_20);
    EXPECT_EQ(tilesMade[2]->gemAmountText->text, "20");
    EXPECT_EQ(tilesMade[2]->costText->text, "EUR 0,49 €");
    EXPECT_EQ(tilesMade[2]->productName, ProductName::Gems_20);
}

TEST_F(IAPManagerTest, ATileBuysItsPackThroughTheStoreOnceItIsReady) {
    Launch(TwoPacks(), 3);
    // A tile without a pack still sells the pack the scene named.
    tilesMade[2]->productName = ProductName::Gems_20;
    // No frame has run since Launch, so the store has not answered. The click is refused and not
    // queued: after Ready the prompt still has no question.
    tilesMade[2]->OnPointerClick({});
    EXPECT_EQ(Snack(), "BuyProductID FAIL. Not initialized.");
    Ready();
    EXPECT_TRUE(prompt.questions.empty()) << "nothing was started before the store was ready";
    tilesMade[2]->OnPointerClick({});
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Buy 20 Gems for 0,49 €?"});
}

// Two different misses: Gems_1000 has no entry in gemProducts and is dropped silently, while
// Gems_250 has one whose id the store does not know and gets a message. With no tiles at all, the
// manager has more packs than places to show them.
TEST_F(IAPManagerTest, APackTheStoreDoesNotSellIsRefusedAndAnUnconfiguredOneIgnored) {
    Launch({{ProductName::Gems_120, "Gems_120", 120}, {ProductName::Gems_250, "Unlisted", 250}}, 0);
    Ready();
    manager->BuyConsumable(ProductName::Gems_1000);
    EXPECT_EQ(engine->FindObjectOfType<Snackbar>(), nullptr) << "an unconfigured pack does nothing";
    manager->BuyConsumable(ProductName::Gems_250);
    EXPECT_EQ(Snack(),
              "BuyProductID: FAIL. Not purchasing product, either is not found or is not "
              "available for purchase");
    EXPECT_TRUE(prompt.questions.empty());
}

TEST_F(IAPManagerTest, EveryStoreFailureIsShownByItsReasonsName) {
    for (const InitializationFailureReason reason :
         {InitializationFailureReason::PurchasingUnavailable,
          InitializationFailureReason::NoProductsAvailable,
          InitializationFailureReason::AppNotKnown}) {
        Launch(TwoPacks(), 2, reason);
        Ready();
        EXPECT_EQ(Snack(), "OnInitializeFailed InitializationFailureReason:" +
                               std::string(ToString(reason)));
        EXPECT_EQ(tilesMade[0]->costText->text, "scene");
        // A failed initialization leaves the manager in the same state as one still waiting, so
        // buying gives the same refusal as before Ready.
        manager->BuyConsumable(ProductName::Gems_120);
        EXPECT_EQ(Snack(), "BuyProductID FAIL. Not initialized.");
    }
    for (const PurchaseFailureReason reason :
         {PurchaseFailureReason::PurchasingUnavailable,
          PurchaseFailureReason::ExistingPurchasePending, PurchaseFailureReason::ProductUnavailable,
          PurchaseFailureReason::SignatureInvalid, PurchaseFailureReason::UserCancelled,
          PurchaseFailureReason::PaymentDeclined, PurchaseFailureReason::DuplicateTransaction,
          PurchaseFailureReason::Unknown}) {
        std::vector<std::string> logged;
        Launch(TwoPacks(), 2, std::nullopt, reason);
        // Set after Launch, so that `logged` holds just the lines from Ready onwards; the check
        // below expects exactly one.
        Log::SetSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
        Ready();
        manager->BuyConsumable(ProductName::Gems_120);
        // The player agrees, and the purchase still fails because Launch set purchaseFailure. The
        // result is reported in the next frame.
        prompt.Choose(true);
        clock->Frames(1);
        // The message names the product by the store's id, 'gems_120', not by the pack's
        // "Gems_120".
        const std::string text =
            "OnPurchaseFailed: FAIL. Product: 'gems_120', "
            "PurchaseFailureReason: " +
            std::string(ToString(reason));
        EXPECT_EQ(Snack(), text);
        EXPECT_TRUE(SnackHasButton()) << "it can be dismissed";
        EXPECT_EQ(logged, std::vector<std::string>{text});
        // `logged` dies at the end of this pass, so the sink that refers to it must go first.
        Log::SetSink(nullptr);
    }
    // Cancel in the panel is the player's own refusal.
    Launch(TwoPacks(), 2);
    // This launch configures no failure, so the UserCancelled below can come just from
    // Choose(false).
    Ready();
    manager->BuyConsumable(ProductName::Gems_120);
    prompt.Choose(false);
    clock->Frames(1);
    EXPECT_EQ(Snack(),
              "OnPurchaseFailed: FAIL. Product: 'gems_120', PurchaseFailureReason: UserCancelled");
}

TEST_F(IAPManagerTest, APaidPurchaseIsCompletedAtOnceAndNotReportedAgain) {
    Launch({{ProductName::Gems_75, "Gems_75", 75}}, 1);
    Ready();
    manager->BuyConsumable(ProductName::Gems_75);
    prompt.Choose(true);
    clock->Frames(1);
    // Completed: a second purchase of the same consumable is allowed at once.
    manager->BuyConsumable(ProductName::Gems_75);
    // One question for each purchase: the repeat reached the prompt instead of being turned down.
    EXPECT_EQ(prompt.questions.size(), 2u);
    // Cancelling the second purchase gives it a result unlike the first one's, so the snackbar
    // text below is known to belong to it.
    prompt.Choose(false);
    clock->Frames(1);
    EXPECT_NE(Snack().find("UserCancelled"), std::string::npos);
}

TEST_F(IAPManagerTest, TheManagerOfAReloadedSceneFindsTheStoreReadyAndHearsIt) {
    Launch(TwoPacks(), 2);
    Ready();
    // The scene reloads: a new manager and new tiles, the store already set up.
    std::vector<GemProduct> packs = manager->gemProducts;
    // Destroy takes effect in the frame run below, which is why the packs were copied out of the
    // manager beforehand.
    Destroy(&manager->gameObject());
    for (const Ref<IAPGemItem>& tile : tilesMade) {
        Destroy(&tile->gameObject());
    }
    clock->Frames(1);
    GameObject* tileObject = CreateUIObject("Tile");
    auto* tile = tileObject->AddComponent<IAPGemItem>();
    tile->costText = CreateUIObject("Cost", &tileObject->transform())->AddComponent<Text>();
    tile->costText->text = "scene";
    GameObject* object = GameObject::Create("IAPManager");
    object->SetActive(false);
    auto* second = object->AddComponent<IAPManager>();
    second->gemProducts = packs;
    second->IAPGemItems = {tile};
    object->SetActive(true);
    clock->Frames(2);
    // A manager that finds the store already set up can sell, as the purchase below shows, but
    // does not fill its tiles.
    EXPECT_EQ(tile->costText->text, "scene");
    second->BuyConsumable(ProductName::Gems_20);
    // An ASSERT, because Choose needs an open question to answer.
    ASSERT_EQ(prompt.questions.size(), 1u);
    prompt.Choose(false);
    clock->Frames(1);
    EXPECT_EQ(Snack(),
              "OnPurchaseFailed: FAIL. Product: 'gems_20', PurchaseFailureReason: UserCancelled");
}

TEST_F(IAPManagerTest, RestoreIsOnlyForApplePlatforms) {
    std::vector<std::string> logged;
    Launch(TwoPacks(), 0);
    Log::SetSink([&](LogLevel, std::string_view line) { logged.emplace_back(line); });
    manager->RestorePurchases();
    Ready();
    manager->RestorePurchases();
    clock->Frames(1);
    // The first call comes before the store's answer and the second after it, which shows that
    // initialization is checked before the platform. The expected text names Linux, so it holds
    // just there.
    EXPECT_EQ(logged,
              (std::vector<std::string>{
                  "RestorePurchases FAIL. Not initialized.",
                  "RestorePurchases FAIL. Not supported on this platform. Current = Linux"}));
}

}  // namespace
}  // namespace aero::test
