/*
 * Gathers the sandbox store's settings by looking each name up in the environment and then in the
 * stored settings. Configured does this once and returns a plain value, so later changes to either
 * source do not reach a store already made from it.
 */
#include "engine/store/sandbox_store_settings.h"

#include <cstdlib>
#include <utility>

#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/storage/settings_store.h"

namespace aero {
namespace {

template <class Reason>
std::optional<Reason> ConfiguredReason(const char* name,
                                       std::optional<Reason> (*parse)(std::string_view)) {
    const std::string text = SandboxStoreSettings::Lookup(name);
    if (text.empty()) {
        return std::nullopt;
    }
    // Text that does not parse is logged and gives the same empty result as no setting, so a
    // misspelled reason lets the store run normally.
    std::optional<Reason> reason = parse(text);
    if (!reason) {
        Log::Error(std::string("Sandbox store: ") + name + " \"" + text +
                   "\" names no failure reason; ignored");
    }
    return reason;
}

}  // namespace

SandboxStoreSettings SandboxStoreSettings::Configured(std::filesystem::path productsFile) {
    SandboxStoreSettings settings;
    settings.productsFile = std::move(productsFile);
    settings.seedBase64 = Lookup(kSeedName);
    settings.initializationFailure = ConfiguredReason<InitializationFailureReason>(
        kInitializationFailureName, &ParseInitializationFailureReason);
    settings.purchaseFailure =
        ConfiguredReason<PurchaseFailureReason>(kPurchaseFailureName, &ParsePurchaseFailureReason);
    return settings;
}

std::string SandboxStoreSettings::Lookup(std::string_view name) {
    const std::string key(name);
    // The key is copied because getenv needs a terminated string. A variable set to empty text
    // counts as unset and falls through to the stored setting.
    if (const char* value = std::getenv(key.c_str()); value != nullptr && *value != '\0') {
        return value;
    }
    return SettingsStore::Default().GetString(key);
}

std::filesystem::path SandboxStoreSettings::StateFolder() const {
    if (stateFolder.empty()) {
        return DataFolder::Path();
    }
    // A folder that cannot be prepared is logged, yet its path is still returned.
    if (const std::string why = DataFolder::Prepare(stateFolder); !why.empty()) {
        Log::Error("Sandbox store: " + why);
    }
    return stateFolder;
}

}  // namespace aero
