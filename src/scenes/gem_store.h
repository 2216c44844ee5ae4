#pragma once

namespace aero {

class IAPManager;
class Transform;

/// Creates, in the active scene, the "IAPManager" object selling the packs of
/// data/gem_products.json, its tiles the gem shop's IAPGemItems under `gemShopScreen` in screen
/// order. Before the store is first made, points the sandbox store at data/store_products.json
/// with the failures and seed the environment or the stored settings name.
IAPManager* BuildIAPManager(Transform& gemShopScreen);

}  // namespace aero
