#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/store/configuration_builder.h"
#include "engine/store/sandbox_store.h"
#include "engine/store/standard_purchasing_module.h"
#include "engine/store/store_listener.h"
#include "support/frame_clock.h"
#include "support/scripted_prompt.h"

namespace aero::test {

/// Records what a store reports; answers purchases with `result`.
struct RecordingListener : IStoreListener {
    IStoreController* controller = nullptr;
    IExtensionProvider* extensions = nullptr;
    std::vector<InitializationFailureReason> initFailures;
    /// Product id and transaction id of each purchase reported, with its receipt.
    struct Purchase {
        std::string productId;
        std::string transactionId;
        PurchaseReceipt receipt;
    };
    std::vector<Purchase> purchases;
    std::vector<std::pair<std::string, PurchaseFailureReason>> failures;
    PurchaseProcessingResult result = PurchaseProcessingResult::Complete;

    void OnInitialized(IStoreController* c, IExtensionProvider* e) override {
        controller = c;
        extensions = e;
    }
    void OnInitializeFailed(InitializationFailureReason error) override {
        initFailures.push_back(error);
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override {
        const Product& p = *args.purchasedProduct;
        purchases.push_back({p.definition.id, p.transactionID, p.receipt});
        return result;
    }
    void OnPurchaseFailed(Product* product, PurchaseFailureReason reason) override {
        failures.emplace_back(product != nullptr ? product->definition.storeSpecificId : "",
                              reason);
    }
};

inline constexpr const char* kGems120 = "com.example.Gems_120";
inline constexpr const char* kGems20 = "com.example.Gems_20";
inline constexpr const char* kUnlisted = "com.example.Gems_9";

/// An engine with the purchasing module's sandbox store over a products file and a state
/// folder of the test's own.
class SandboxStoreTest : public ::testing::Test {
  protected:
    SandboxStoreTest() {
        static int runs = 0;
        folder = std::filesystem::temp_directory_path() /
                 ("aerolancet-store-" + std::to_string(::getpid()) + "-" + std::to_string(++runs));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        WriteProducts(R"({
            "com.example.Gems_120": {"price": "1,99 €", "title": "120 Gems",
                                     "isoCurrencyCode": "EUR", "storeSpecificId": "gems_120"},
            "com.example.Gems_20": {"price": "0,49 €", "isoCurrencyCode": "EUR"}
        })");
    }
    ~SandboxStoreTest() override { std::filesystem::remove_all(folder); }

    void WriteProducts(const std::string& text) { std::ofstream(folder / "products.json") << text; }

    SandboxStoreSettings Settings() const {
        SandboxStoreSettings settings;
        settings.productsFile = folder / "products.json";
        settings.stateFolder = folder / "state";
        return settings;
    }

    /// A fresh launch: a new engine whose module sells through a sandbox with `settings`.
    void Launch(SandboxStoreSettings settings) {
        clock.reset();
        engine.reset();
        engine = std::make_unique<Engine>();
        clock = std::make_unique<FrameClock>(*engine);
        module().sandbox = std::move(settings);
        module().SetPrompt(&prompt, nullptr);
    }
    void Launch() { Launch(Settings()); }

    /// Initializes with the two listed products and one the store does not list, then lets the
    /// store answer.
    void Initialize() {
        ConfigurationBuilder builder = ConfigurationBuilder::Instance(module());
        builder.AddProduct(kGems120, ProductType::Consumable)
            .AddProduct(kGems20, ProductType::Consumable)
            .AddProduct(kUnlisted, ProductType::Consumable);
        Purchasing::Initialize(&listener, builder);
        Frames(1);
    }

    /// Buys 120 gems and answers the prompt; the report arrives a frame later.
    void Buy(bool confirm = true) {
        listener.controller->InitiatePurchase(kGems120);
        ASSERT_TRUE(prompt.answer) << "the store did not ask";
        prompt.Choose(confirm);
        Frames(1);
    }

    void Frames(int count) { clock->Frames(count); }
    StandardPurchasingModule& module() { return engine->Service<StandardPurchasingModule>(); }

    std::filesystem::path folder;
    RecordingListener listener;
    ScriptedPrompt prompt;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameClock> clock;
};

}  // namespace aero::test
