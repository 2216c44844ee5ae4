#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/store/store_listener.h"
#include "game/flow/single_instance.h"
#include "game/iap/gem_product.h"

namespace aero {

class IAPGemItem;

/// Sells the gem packs through the store: sets the store up with the packs, fills the gem shop's
/// tiles with the store's prices, starts a purchase when a tile is pressed and has the backend
/// credit a paid pack's gems, with the store's receipt.
///
/// The store's controller and extensions are shared by the class, so the manager of a reloaded
/// scene finds the store ready, leaves its tiles as the scene made them and does not initialize
/// again; it takes over hearing the store, which the destroyed manager can no longer do.
class IAPManager : public Behaviour, public IStoreListener {
  public:
    static inline SingleInstance<IAPManager> instance;
    static inline const std::string PackageName = "com.quellmoor.aerolancet.";

    /// The gem shop's tiles, in the order of `gemProducts`.
    std::vector<Ref<IAPGemItem>> IAPGemItems;
    std::vector<GemProduct> gemProducts;

    /// Set when the store is ready; empty again once the store is gone with its engine.
    static inline std::weak_ptr<IStoreController> m_StoreController;
    static inline std::weak_ptr<IExtensionProvider> m_StoreExtensionProvider;

    void InitializePurchasing();
    void BuyConsumable(ProductName productName);
    /// Asks the Apple stores to restore purchases; elsewhere only says it is not supported.
    void RestorePurchases();

    // IStoreListener
    void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) override;
    void OnInitializeFailed(InitializationFailureReason error) override;
    PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) override;
    void OnPurchaseFailed(Product* product, PurchaseFailureReason failureReason) override;

  protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool IsInitialized() const;
    void BuyProductID(const std::string& productId);
};

}  // namespace aero
