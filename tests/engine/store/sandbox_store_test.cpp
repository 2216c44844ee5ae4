/*
 * Plays purchases through the sandbox store with a scripted player and a recording listener, and
 * checks what the game is told and when. Launch stands for a start of the game, Initialize
 * connects the listener, and answers arrive only once Frames has run, never inside the call or the
 * click that caused them. Launching again within one test keeps the state folder, which is how the
 * tests follow open purchases across restarts. The last tests check the signing seed, the products
 * file and the names of the failure reasons without going through a purchase.
 */
#include "engine/store/sandbox_store.h"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "engine/store/receipt_signer.h"
#include "engine/store/sandbox_catalog.h"
#include "engine/store/store_fixture.h"

namespace aero::test {
namespace {

// 32 zero bytes: a fixed key, so a test can check the signature against a known public key.
constexpr const char* kZeroSeed = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";

// Checks the signature over the decoded payload bytes, not over their Base64 text.
bool Verifies(const PurchaseReceipt& receipt, const std::string& publicKeyBase64) {
    const std::string payload = Base64Decode(receipt.payload);
    const std::string signature = Base64Decode(receipt.signature);
    const std::string key = Base64Decode(publicKeyBase64);
    // The sizes are tested first because libsodium reads a fixed number of bytes through these
    // pointers; a shorter string would be read past its end.
    return signature.size() == crypto_sign_BYTES && key.size() == crypto_sign_PUBLICKEYBYTES &&
           crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(payload.data()),
                                       payload.size(),
                                       reinterpret_cast<const unsigned char*>(key.data())) == 0;
}

TEST_F(SandboxStoreTest, InitializesOnALaterFrameWithTheListedProductsOnly) {
    Launch();
    ConfigurationBuilder builder = ConfigurationBuilder::Instance(module());
    builder.AddProduct(kGems120, ProductType::Consumable)
        .AddProduct(kUnlisted, ProductType::Consumable);
    Purchasing::Initialize(&listener, builder);
    EXPECT_EQ(listener.controller, nullptr) << "reported inside the call";
    Frames(1);
    ASSERT_NE(listener.controller, nullptr);
    ASSERT_NE(listener.extensions, nullptr);
    const Product* gems = listener.controller->products().WithID(kGems120);
    ASSERT_NE(gems, nullptr);
    EXPECT_TRUE(gems->availableToPurchase);
    EXPECT_EQ(gems->metadata.localizedPriceString, "1,99 €");
    EXPECT_EQ(gems->metadata.isoCurrencyCode, "EUR");
    EXPECT_EQ(gems->definition.storeSpecificId, "gems_120");
    // The store's own id finds the very same product object as the game's id.
    EXPECT_EQ(listener.controller->products().WithID("gems_120"), gems);
    // Listed by the store but not asked for, and asked for but not listed: neither is there.
    EXPECT_EQ(listener.controller->products().WithID(kGems20), nullptr);
    EXPECT_EQ(listener.controller->products().WithID(kUnlisted), nullptr);
}

// Covers failures forced through the settings as well as those that come from the products file.
TEST_F(SandboxStoreTest, ReportsEachInitializationFailure) {
    struct Case {
        const char* what;
        std::optional<InitializationFailureReason> configured;
        const char* products;
        InitializationFailureReason expected;
    };
    // A null products text leaves the file as it is. A file written by one row stays for the next,
    // so the rows that replace it come after those that need the normal one.
    const Case cases[] = {
        {"configured", InitializationFailureReason::PurchasingUnavailable, nullptr,
         InitializationFailureReason::PurchasingUnavailable},
        {"configured", InitializationFailureReason::NoProductsAvailable, nullptr,
         InitializationFailureReason::NoProductsAvailable},
        {"configured", InitializationFailureReason::AppNotKnown, nullptr,
         InitializationFailureReason::AppNotKnown},
        {"none of ours listed", std::nullopt,
         R"({"other": {"price": "1", "isoCurrencyCode": "X"}})",
         InitializationFailureReason::NoProductsAvailable},
        {"damaged products file", std::nullopt, "{not json",
         InitializationFailureReason::PurchasingUnavailable},
    };
    for (const Case& c : cases) {
        if (c.products != nullptr) {
            WriteProducts(c.products);
        }
        SandboxStoreSettings settings = Settings();
        settings.initializationFailure = c.configured;
        // A fresh listener for each row, so that failures of the row before are not counted again.
        listener = RecordingListener();
        Launch(settings);
        Initialize();
        EXPECT_EQ(listener.controller, nullptr) << c.what;
        ASSERT_EQ(listener.initFailures.size(), 1u) << c.what;
        EXPECT_EQ(listener.initFailures[0], c.expected) << c.what << ": " << ToString(c.expected);
    }
}

TEST_F(SandboxStoreTest, BuyAsksThePlayerAndReportsAPurchaseWithASignedReceipt) {
    SandboxStoreSettings settings = Settings();
    // With a fixed seed the test can work out the matching public key on its own, without asking
    // the store.
    settings.seedBase64 = kZeroSeed;
    Launch(settings);
    Initialize();
    listener.controller->InitiatePurchase(kGems120);
    // The question appears at once, while the answer is reported on a later frame.
    ASSERT_EQ(prompt.questions.size(), 1u);
    EXPECT_EQ(prompt.questions[0], "Buy 120 Gems for 1,99 €?");
    prompt.Choose(true);
    EXPECT_TRUE(listener.purchases.empty()) << "reported inside the player's click";
    Frames(1);
    ASSERT_EQ(listener.purchases.size(), 1u);
    // A copy, because the second purchase below grows the list and a reference could be left
    // dangling.
    const RecordingListener::Purchase bought = listener.purchases[0];
    EXPECT_EQ(bought.productId, kGems120);
    EXPECT_EQ(bought.transactionId.size(), 32u);
    EXPECT_EQ(bought.receipt.store, "SandboxStore");
    EXPECT_TRUE(Verifies(bought.receipt, ReceiptSigner::FromSeed(kZeroSeed).PublicKeyBase64()));
    const auto payload = nlohmann::json::parse(Base64Decode(bought.receipt.payload));
    // The product and the transaction are part of the signed payload, so neither can be altered
    // without breaking the signature.
    EXPECT_EQ(payload.at("productId"), kGems120);
    EXPECT_EQ(payload.at("transactionId"), bought.transactionId);
    // Just a lower bound in seconds, since the real time differs with each run.
    EXPECT_GT(payload.at("purchasedAt").get<std::int64_t>(), 1'700'000'000);

    // A changed payload no longer matches its signature.
    PurchaseReceipt forged = bought.receipt;
    forged.payload = Base64Encode(R"({"productId":"x","transactionId":"y","purchasedAt":1})");
    EXPECT_FALSE(Verifies(forged, ReceiptSigner::FromSeed(kZeroSeed).PublicKeyBase64()));

    Buy();
    ASSERT_EQ(listener.purchases.size(), 2u) << "a completed consumable can be bought again";
    // Each purchase gets a transaction id of its own, even for the same product.
    EXPECT_NE(listener.purchases[1].transactionId, bought.transactionId);
    EXPECT_TRUE(listener.failures.empty());
}

// First a real refusal by the player, then each reason forced through the settings.
TEST_F(SandboxStoreTest, ReportsEachPurchaseFailure) {
    Launch();
    Initialize();
    Buy(/*confirm=*/false);
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0],
              std::make_pair(std::string("gems_120"), PurchaseFailureReason::UserCancelled));

    for (const PurchaseFailureReason reason :
         {PurchaseFailureReason::PurchasingUnavailable,
          PurchaseFailureReason::ExistingPurchasePending, PurchaseFailureReason::ProductUnavailable,
          PurchaseFailureReason::SignatureInvalid, PurchaseFailureReason::UserCancelled,
          PurchaseFailureReason::PaymentDeclined, PurchaseFailureReason::DuplicateTransaction,
          PurchaseFailureReason::Unknown}) {
        SandboxStoreSettings settings = Settings();
        settings.purchaseFailure = reason;
        listener = RecordingListener();
        Launch(settings);
        Initialize();
        // The player agrees here, so a failure can come only from the configured reason.
        Buy();
        EXPECT_TRUE(listener.purchases.empty()) << ToString(reason);
        ASSERT_EQ(listener.failures.size(), 1u) << ToString(reason);
        EXPECT_EQ(listener.failures[0].second, reason) << ToString(reason);
    }
}

TEST_F(SandboxStoreTest, RefusesWhatCannotBeBoughtNow) {
    // Without Initialize the listener has no controller yet, so the first purchase goes straight
    // to the store object.
    Launch();
    // Before the store is ready.
    static_cast<SandboxStore&>(module().Store()).InitiatePurchase(kGems120);
    Initialize();
    // Not in the store; then a second purchase while the player is still being asked.
    listener.controller->InitiatePurchase(kUnlisted);
    listener.controller->InitiatePurchase(kGems120);
    // The question from the line above is still unanswered, so this call is refused and no second
    // question is asked.
    listener.controller->InitiatePurchase(kGems120);
    Frames(1);
    using R = PurchaseFailureReason;
    // Failures arrive in the order of the calls. The first carries the id as it was passed in,
    // while the known product is reported under its store-specific id.
    const std::vector<std::pair<std::string, R>> expected = {
        {kGems120, R::PurchasingUnavailable},
        {kUnlisted, R::ProductUnavailable},
        {"gems_120", R::ExistingPurchasePending}};
    EXPECT_EQ(listener.failures, expected);
    EXPECT_EQ(prompt.questions.size(), 1u);

    // With no panel to ask through, nothing is charged.
    prompt.Choose(false);
    Frames(1);
    module().SetPrompt(nullptr, nullptr);
    // Drops the failures so far, including the cancellation just caused by answering no.
    listener.failures.clear();
    listener.controller->InitiatePurchase(kGems120);
    Frames(1);
    EXPECT_EQ(listener.failures,
              (std::vector<std::pair<std::string, R>>{{"gems_120", R::PurchasingUnavailable}}));
}

// A purchase answered with Pending stays open on disk. Each start delivers it again until the game
// confirms it, so a crash between paying and granting the goods loses nothing.
TEST_F(SandboxStoreTest, APendingPurchaseIsReportedAgainAtEveryStartUntilConfirmed) {
    Launch();
    Initialize();
    listener.result = PurchaseProcessingResult::Pending;
    Buy();
    ASSERT_EQ(listener.purchases.size(), 1u);
    // Copied, since the listener is replaced below and its list goes with it.
    const RecordingListener::Purchase first = listener.purchases[0];
    // A consumable left open cannot be bought again.
    listener.controller->InitiatePurchase(kGems120);
    Frames(1);
    ASSERT_EQ(listener.failures.size(), 1u);
    EXPECT_EQ(listener.failures[0].second, PurchaseFailureReason::ExistingPurchasePending);

    listener = RecordingListener();
    // A new listener starts with the default result, which completes the purchase, so Pending has
    // to be chosen again before the store delivers.
    listener.result = PurchaseProcessingResult::Pending;
    Launch();
    Initialize();
    ASSERT_EQ(listener.purchases.size(), 1u);
    // The same transaction and signature show that this is the old purchase again, not a second
    // one.
    EXPECT_EQ(listener.purchases[0].transactionId, first.transactionId);
    EXPECT_EQ(listener.purchases[0].receipt.signature, first.receipt.signature);
    // Confirming closes the purchase, and the next start must then have nothing to deliver.
    listener.controller->ConfirmPendingPurchase(listener.controller->products().WithID(kGems120));

    listener = RecordingListener();
    Launch();
    Initialize();
    EXPECT_TRUE(listener.purchases.empty());
    // Completed at once: not reported at the next start either.
    Buy();
    listener = RecordingListener();
    Launch();
    Initialize();
    EXPECT_TRUE(listener.purchases.empty());
}

TEST_F(SandboxStoreTest, AnOpenPurchaseWaitsForAListenerAndRestoreReportsItAgain) {
    Launch();
    Initialize();
    listener.result = PurchaseProcessingResult::Pending;
    listener.controller->InitiatePurchase(kGems120);
    // The listener leaves while the question is still open, so the purchase completes with nobody
    // to tell.
    Purchasing::RemoveListener(&listener, module());
    prompt.Choose(true);
    Frames(1);
    EXPECT_TRUE(listener.purchases.empty());

    // The purchase was kept, and it reaches the listener on the first frame after it is set again.
    Purchasing::SetListener(&listener, module());
    Frames(1);
    ASSERT_EQ(listener.purchases.size(), 1u);
    // Empty until the callback runs, which tells a callback that never came from one that reported
    // false. The lambda refers to this variable, so it must live until the frame has run.
    std::optional<bool> restored;
    listener.extensions->GetExtension<IAppleExtensions>()->RestoreTransactions(
        [&](bool result) { restored = result; });
    Frames(1);
    EXPECT_EQ(restored, true);
    ASSERT_EQ(listener.purchases.size(), 2u);
    // Restoring repeats the purchase that is still open under its old transaction id and creates
    // no new one.
    EXPECT_EQ(listener.purchases[1].transactionId, listener.purchases[0].transactionId);
}

TEST_F(SandboxStoreTest, TheSeedIsMadeOnceOwnerOnlyUnlessConfigured) {
    const SandboxStoreSettings settings = Settings();
    const std::string made = ReceiptSigner::Load(settings).PublicKeyBase64();
    struct stat info {};
    ASSERT_EQ(::stat((settings.stateFolder / "sandbox-store-seed").c_str(), &info), 0);
    // The mask removes the file type bits and leaves the permissions; 0600 lets the owner read and
    // write and shuts out everyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The second load has to find the saved seed, as a new one would give another key and old
    // receipts would no longer verify.
    EXPECT_EQ(ReceiptSigner::Load(settings).PublicKeyBase64(), made);

    // A seed cut short by a crash is set aside and replaced.
    std::ofstream(settings.stateFolder / "sandbox-store-seed") << "AAAA";
    const std::string remade = ReceiptSigner::Load(settings).PublicKeyBase64();
    EXPECT_NE(remade, made);
    EXPECT_TRUE(std::filesystem::exists(settings.stateFolder / "sandbox-store-seed.corrupt"));
    // The replacement is saved as well, so the key is stable again from here on.
    EXPECT_EQ(ReceiptSigner::Load(settings).PublicKeyBase64(), remade);

    SandboxStoreSettings configured = settings;
    configured.seedBase64 = kZeroSeed;
    EXPECT_NE(ReceiptSigner::Load(configured).PublicKeyBase64(), made);
    // The second text is proper Base64 but decodes to just 3 bytes instead of 32. A bad configured
    // seed is an error for the caller, unlike a damaged seed file, which is replaced.
    for (const char* bad : {"not base64!", "AAAA"}) {
        configured.seedBase64 = bad;
        EXPECT_THROW(ReceiptSigner::Load(configured), std::invalid_argument) << bad;
    }
}

TEST_F(SandboxStoreTest, ABadProductsFileIsRefusedSayingWhereAndWhy) {
    EXPECT_EQ(LoadSandboxCatalog(folder / "products.json").at(kGems20).storeSpecificId, kGems20)
        << "without a store-specific id the product id stands for it";
    struct Case {
        const char* text;
        const char* says;
    };
    // Each message must name the product and the field at fault, as far as the file could be read.
    const Case cases[] = {
        {"[1]", "one JSON object"},
        {R"({"a": 1})", "product \"a\" must be an object"},
        {R"({"a": {"isoCurrencyCode": "EUR"}})", "product \"a\" has no \"price\""},
        {R"({"a": {"price": "", "isoCurrencyCode": "EUR"}})", "\"price\" must be a text"},
    };
    for (const Case& c : cases) {
        WriteProducts(c.text);
        try {
            LoadSandboxCatalog(folder / "products.json");
            // Reached only when the load did not throw. It records the failure and lets the other
            // rows still run.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos)
                << c.text << ": " << error.what();
        }
    }
    EXPECT_THROW(LoadSandboxCatalog(folder / "missing.json"), std::runtime_error);
}

TEST(StoreNames, EveryReasonReadsBackFromItsName) {
    // The loops count from 0 to the named last value, so a reason added after that one is not
    // covered until the bound is moved.
    for (int i = 0; i <= static_cast<int>(InitializationFailureReason::AppNotKnown); ++i) {
        const auto reason = static_cast<InitializationFailureReason>(i);
        EXPECT_EQ(ParseInitializationFailureReason(ToString(reason)), reason);
    }
    for (int i = 0; i <= static_cast<int>(PurchaseFailureReason::Unknown); ++i) {
        const auto reason = static_cast<PurchaseFailureReason>(i);
        EXPECT_EQ(ParsePurchaseFailureReason(ToString(reason)), reason);
    }
    // Reading names back would also succeed if they were all renamed, so one spelling is pinned
    // here.
    EXPECT_EQ(ToString(PurchaseFailureReason::DuplicateTransaction), "DuplicateTransaction");
    // Names must match in case, and an unknown name gives no value instead of a default reason.
    EXPECT_EQ(ParsePurchaseFailureReason("usercancelled"), std::nullopt);
}

}  // namespace
}  // namespace aero::test
