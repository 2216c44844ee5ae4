#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/store/failure_reasons.h"

namespace aero {

/// What the sandbox store is made with. The three names below are both environment variables
/// and stored settings (the environment wins), so a developer can try every outcome by hand.
struct SandboxStoreSettings {
    /// The 32-byte Ed25519 seed of the store's signing key, base64.
    static constexpr const char* kSeedName = "AEROLANCET_SANDBOX_STORE_SEED";
    /// A reason name: every initialization reports OnInitializeFailed with it.
    static constexpr const char* kInitializationFailureName =
        "AEROLANCET_SANDBOX_STORE_INITIALIZATION_FAILURE";
    /// A reason name: every purchase the player confirms reports OnPurchaseFailed with it.
    static constexpr const char* kPurchaseFailureName = "AEROLANCET_SANDBOX_STORE_PURCHASE_FAILURE";

    /// The store's products: product id -> {"price", "title", "isoCurrencyCode",
    /// "storeSpecificId"}.
    std::filesystem::path productsFile;
    /// Where the store keeps its open purchases and, without a configured seed, the seed it made;
    /// empty: the game's data folder.
    std::filesystem::path stateFolder;
    /// Base64; empty: the seed file in the state folder, made on first use.
    std::string seedBase64;
    std::optional<InitializationFailureReason> initializationFailure;
    std::optional<PurchaseFailureReason> purchaseFailure;

    /// `productsFile` with the seed and failures the environment or the stored settings name.
    /// A reason name that is not a reason is logged as an error and ignored.
    static SandboxStoreSettings Configured(std::filesystem::path productsFile);
    /// The environment variable `name`, else the stored setting; empty when neither is set.
    static std::string Lookup(std::string_view name);

    std::filesystem::path StateFolder() const;
};

}  // namespace aero
