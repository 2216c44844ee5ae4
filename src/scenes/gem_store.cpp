/*
 * Wires the gem purchasing manager from two data files and the tiles already present under the
 * given screen, so that screen has to be built first.
 */
#include "scenes/gem_store.h"

#include "engine/core/game_object.h"
#include "engine/store/standard_purchasing_module.h"
#include "game/iap/iap_gem_item.h"
#include "game/iap/iap_manager.h"
#include "scenes/config/game_data.h"

namespace aero {

IAPManager* BuildIAPManager(Transform& gemShopScreen) {
    StandardPurchasingModule& module = StandardPurchasingModule::Instance();
    if (!module.HasStore()) {
        module.sandbox = SandboxStoreSettings::Configured(GameDataFile("store_products.json"));
    }
    GameObject* object = GameObject::Create("IAPManager");
    // Held inactive until wired, so the manager wakes with its packs and tiles set.
    object->SetActive(false);
    auto* manager = object->AddComponent<IAPManager>();
    manager->gemProducts = LoadGemProducts(GameDataFile("gem_products.json"));
    // Inactive tiles count too, since the shop screen may be hidden at this point; skipping them
    // would leave those tiles out of the manager's list.
    for (IAPGemItem* tile :
         gemShopScreen.gameObject().GetComponentsInChildren<IAPGemItem>(/*includeInactive=*/true)) {
        manager->IAPGemItems.emplace_back(tile);
    }
    object->SetActive(true);
    return manager;
}

}  // namespace aero
