/*
 * Gathers the sandbox store's settings, then derives from them the public key and the pack list
 * that the embedded backend receives. The two steps are separate so that the second can run on
 * another thread.
 */
#include "app/store_trust.h"

#include <cstdint>
#include <exception>
#include <map>
#include <string>

#include "app/embedded_backend.h"
#include "engine/device/data_folder.h"
#include "engine/diag/log.h"
#include "engine/store/receipt_signer.h"
#include "game/iap/gem_product.h"
#include "scenes/config/game_data.h"

namespace aero {

SandboxStoreSettings SandboxStoreKeySettings() {
    SandboxStoreSettings store;
    store.seedBase64 = SandboxStoreSettings::Lookup(SandboxStoreSettings::kSeedName);
    store.stateFolder = DataFolder::Path();
    return store;
}

void TrustSandboxStore(EmbeddedBackend& embedded, const SandboxStoreSettings& store) {
    try {
        std::map<std::string, std::int64_t> packs;
        for (const GemProduct& pack : LoadGemProducts(GameDataFile("gem_products.json"))) {
            // `emplace` keeps the first entry when two packs share a product id.
            packs.emplace(pack.ProductID(), pack.gemsAwarded);
        }
        // The key is loaded before the call is made, so if either the packs or the key fail,
        // TrustStore is not called at all and the backend gets no partial setup.
        embedded.TrustStore(ReceiptSigner::Load(store).PublicKeyBase64(), std::move(packs));
    } catch (const std::exception& problem) {
        // The exception ends here, so the caller carries on and learns of the failure only from
        // the log.
        Log::Error(std::string("The game's server will refuse every gem grant: ") + problem.what());
    }
}

}  // namespace aero
