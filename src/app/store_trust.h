#pragma once

#include "engine/store/sandbox_store_settings.h"

namespace aero {

class EmbeddedBackend;

/// The sandbox store's seed and folder as its receipts will be signed with, read on the main
/// thread (the environment and the stored settings) for TrustSandboxStore on any other.
SandboxStoreSettings SandboxStoreKeySettings();

/// Tells `embedded` to credit gems only against receipts of the sandbox store, whose key comes
/// from `store` (made there on first use), for the packs of data/gem_products.json. A key or
/// packs that cannot be read are logged; the service then refuses every gem grant. Any thread,
/// before the service starts.
void TrustSandboxStore(EmbeddedBackend& embedded, const SandboxStoreSettings& store);

}  // namespace aero
