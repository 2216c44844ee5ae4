#pragma once

#include <functional>

#include "engine/store/failure_reasons.h"
#include "engine/store/product.h"

namespace aero {

/// What the game answers when told of a paid purchase: Complete confirms it to the store now;
/// Pending keeps it open (and reported again at every start) until ConfirmPendingPurchase.
enum class PurchaseProcessingResult {
    Complete,
    Pending,
};

/// The purchase a store reports; `purchasedProduct` carries its receipt and transaction id.
struct PurchaseEventArgs {
    Product* purchasedProduct = nullptr;
};

/// The purchase controller a ready store hands its listener.
class IStoreController {
  public:
    virtual ~IStoreController() = default;
    virtual const ProductCollection& products() const = 0;
    /// Starts a purchase; its outcome arrives later through the listener, never inside the call.
    virtual void InitiatePurchase(Product* product) = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    /// Closes a purchase the listener left Pending.
    virtual void ConfirmPendingPurchase(Product* product) = 0;
};

/// The extension of the Apple stores: restoring what the account bought before.
class IAppleExtensions {
  public:
    virtual ~IAppleExtensions() = default;
    /// Reports restorable purchases through the listener, then calls `callback` with whether
    /// the restore ran.
    virtual void RestoreTransactions(std::function<void(bool)> callback) = 0;
};

/// A ready store's platform extensions.
class IExtensionProvider {
  public:
    virtual ~IExtensionProvider() = default;
    template <class Extension>
    Extension* GetExtension();

  protected:
    virtual IAppleExtensions* AppleExtensions() = 0;
};

template <>
inline IAppleExtensions* IExtensionProvider::GetExtension<IAppleExtensions>() {
    return AppleExtensions();
}

/// Hears a store. Every call comes on the main thread between frames.
class IStoreListener {
  public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason error) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(Product* product, PurchaseFailureReason failureReason) = 0;
};

}  // namespace aero
