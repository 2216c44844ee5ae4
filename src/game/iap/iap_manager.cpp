/*
 * Carries a gem purchase from tile to backend. Start sets up the store or, if a controller is
 * still alive, only takes over as its listener; OnInitialized then keeps the store handles and
 * fills the tiles. A click enters at BuyConsumable, which finds the pack and hands its full id to
 * BuyProductID. The outcome comes back later through ProcessPurchase or OnPurchaseFailed, so
 * nothing is credited when the purchase is started. The handles are static and outlive any one
 * manager, while the listener is a single object and must be re-registered.
 */
#include "game/iap/iap_manager.h"

#include "engine/device/device_info.h"
#include "engine/diag/log.h"
#include "engine/store/configuration_builder.h"
#include "engine/store/standard_purchasing_module.h"
#include "game/backend/backend_manager.h"
#include "game/iap/iap_gem_item.h"
#include "game/notifications/snackbar.h"
#include "protocol/messages.h"

namespace aero {
namespace {

void ShowShortSnackbar(const std::string& text) {
    ExtensionMethods::Show(Snackbar::MakeSnackbar(text, Snackbar::LENGTH_SHORT), true);
}

}  // namespace

void IAPManager::Awake() {
    // Claimed on waking, since tiles reach the manager through `instance` and a click finds
    // nothing before this.
    instance.Claim(*this);
}

void IAPManager::Start() {
    if (m_StoreController.expired()) {
        InitializePurchasing();
    } else {
        Purchasing::SetListener(this, StandardPurchasingModule::Instance());
    }
}

void IAPManager::OnDestroy() {
    // The store outlives this object, so it must stop calling it before the object is gone.
    Purchasing::RemoveListener(this, StandardPurchasingModule::Instance());
    instance.Release(*this);
}

bool IAPManager::IsInitialized() const {
    // Both handles count: losing either one makes the class uninitialized again, and
    // InitializePurchasing will then run anew.
    return !m_StoreController.expired() && !m_StoreExtensionProvider.expired();
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) {
        return;
    }
    ConfigurationBuilder builder =
        ConfigurationBuilder::Instance(StandardPurchasingModule::Instance());
    for (const GemProduct& pack : gemProducts) {
        // Registered under the full id, prefix included; OnInitialized, BuyConsumable and
        // ProcessPurchase all look packs up in that same form.
        builder.AddProduct(pack.ProductID(), ProductType::Consumable);
    }
    Purchasing::Initialize(this, builder);
}

void IAPManager::OnInitialized(IStoreController* controller, IExtensionProvider* extensions) {
    StandardPurchasingModule& module = StandardPurchasingModule::Instance();
    // Only weak handles are stored, so these statics do not keep the store alive and users must
    // lock them first.
    m_StoreController = module.Share(controller);
    m_StoreExtensionProvider = module.Share(extensions);
    // Packs and tiles pair by index: the pack at 2 fills the tile at 2. An unknown product, an
    // empty tile reference or too few tiles skips just that pack, and later pairs stay aligned.
    for (std::size_t i = 0; i < gemProducts.size(); ++i) {
        const GemProduct& pack = gemProducts[i];
        const Product* product = controller->products().WithID(pack.ProductID());
        if (product == nullptr || i >= IAPGemItems.size() || !IAPGemItems[i]) {
            continue;
        }
        IAPGemItems[i]->SetItem(pack.productName, pack.gemsAwarded,
                                product->metadata.localizedPriceString,
                                product->metadata.isoCurrencyCode);
    }
}

void IAPManager::OnInitializeFailed(InitializationFailureReason error) {
    ShowShortSnackbar("OnInitializeFailed InitializationFailureReason:" +
                      std::string(ToString(error)));
}

void IAPManager::BuyConsumable(ProductName productName) {
    // The first pack with this name wins; a name that no pack carries ends here without a purchase
    // or a message.
    for (const GemProduct& pack : gemProducts) {
        if (pack.productName == productName) {
            BuyProductID(pack.ProductID());
            return;
        }
    }
}

void IAPManager::BuyProductID(const std::string& productId) {
    // Locked for the whole call, so the controller cannot disappear between the check and
    // InitiatePurchase.
    const std::shared_ptr<IStoreController> controller = m_StoreController.lock();
    if (!IsInitialized() || controller == nullptr) {
        ShowShortSnackbar("BuyProductID FAIL. Not initialized.");
        return;
    }
    Product* product = controller->products().WithID(productId);
    // An id the store does not know gives null, so that test must come before reading
    // availability.
    if (product != nullptr && product->availableToPurchase) {
        controller->InitiatePurchase(product);
        return;
    }
    ShowShortSnackbar(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for "
        "purchase");
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const PurchaseEventArgs& args) {
    const Product& product = *args.purchasedProduct;
    for (const GemProduct& pack : gemProducts) {
        if (pack.ProductID() == product.definition.id) {
            // The store's own payload and signature travel with the credit request, next to the
            // gem amount taken from the local pack list.
            const protocol::StoreReceipt receipt{product.receipt.store, product.receipt.payload,
                                                 product.receipt.signature};
            if (BackendManager* backend = BackendManager::instance) {
                backend->AddVirtualCurrency(pack.gemsAwarded, CurrencyCode::GM, receipt);
            } else {
                Log::Error("IAPManager: no backend manager to credit the " +
                           std::to_string(pack.gemsAwarded) + " gems of purchase " +
                           product.transactionID);
            }
            return PurchaseProcessingResult::Complete;
        }
    }
    // No pack gives gems for it: left with the store, which offers it again at every start, so a
    // later version that knows the pack can still credit it.
    Log::Error("IAPManager: purchase " + product.transactionID + " of " + product.definition.id +
               " matches no gem pack; left pending");
    return PurchaseProcessingResult::Pending;
}

void IAPManager::OnPurchaseFailed(Product* product, PurchaseFailureReason failureReason) {
    // The product may be null here; the message then shows an empty pair of quotes instead of an
    // id.
    const std::string text = "OnPurchaseFailed: FAIL. Product: '" +
                             (product != nullptr ? product->definition.storeSpecificId : "") +
                             "', PurchaseFailureReason: " + std::string(ToString(failureReason));
    ExtensionMethods::Show(Snackbar::MakeSnackbar(text, Snackbar::LENGTH_SHORT, [] {}), true);
    Log::Info(text);
}

void IAPManager::RestorePurchases() {
    // Held until the return for the same reason as the controller in BuyProductID: the extension
    // is used after the check.
    const std::shared_ptr<IExtensionProvider> extensions = m_StoreExtensionProvider.lock();
    if (!IsInitialized() || extensions == nullptr) {
        Log::Info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    const std::string platform = DeviceInfo::PlatformName();
    if (platform == "IPhonePlayer" || platform == "OSX") {
        Log::Info("RestorePurchases started ...");
        // The callback captures nothing, so it can still run after this manager has been
        // destroyed.
        extensions->GetExtension<IAppleExtensions>()->RestoreTransactions([](bool result) {
            Log::Info(std::string("RestorePurchases continuing: ") + (result ? "True" : "False") +
                      ". If no further messages, no purchases available to restore.");
        });
        return;
    }
    Log::Info("RestorePurchases FAIL. Not supported on this platform. Current = " + platform);
}

}  // namespace aero
