#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/open_purchases.h"
#include "engine/store/product.h"
#include "engine/store/receipt_signer.h"
#include "engine/store/sandbox_store_settings.h"
#include "engine/store/store.h"
#include "engine/store/store_listener.h"

namespace aero {

class IPurchasePrompt;
class StandardPurchasingModule;

/// The test store a developer buys from on a desktop: its products and prices come from a file,
/// a purchase asks the player through the module's prompt ("Buy 120 Gems for 1,99 €?") and, on
/// Buy, is paid at once and reported with a receipt the store signs. Purchases the game has not
/// confirmed are kept in "sandbox-store.json" in the state folder and reported again at every
/// start. Its settings can make it fail every initialization or purchase with a chosen reason.
class SandboxStore : public IStore,
                     public IStoreController,
                     public IExtensionProvider,
                     public IAppleExtensions {
  public:
    SandboxStore(StandardPurchasingModule& module, SandboxStoreSettings settings);
    ~SandboxStore() override;

    // IStore
    void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) override;
    void SetListener(IStoreListener* listener) override;
    IStoreListener* Listener() const override { return listener_; }
    void Update() override;

    // IStoreController
    const ProductCollection& products() const override { return products_; }
    void InitiatePurchase(Product* product) override;
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(Product* product) override;

    // IAppleExtensions: consumables have nothing to restore; open purchases are reported again.
    void RestoreTransactions(std::function<void(bool)> callback) override;

    /// The key the receipts are signed with (read or made on first use), for the server to
    /// trust. std::runtime_error as ReceiptSigner::Load.
    std::string PublicKeyBase64();

  protected:
    IAppleExtensions* AppleExtensions() override { return this; }

  private:
    void Later(std::function<void()> call);
    void FinishInitialization(const std::vector<ProductDefinition>& definitions);
    void ReportOpenPurchases();
    void Answer(std::uint64_t ask, Product* product, bool buy);
    void Fail(Product* product, PurchaseFailureReason reason);
    void Deliver(Product& product, const OpenPurchase& purchase);
    OpenPurchases& Open();
    const ReceiptSigner& Signer();

    StandardPurchasingModule& module_;
    SandboxStoreSettings settings_;
    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    ProductCollection products_;
    /// Stands for an id that is not in the collection, in the failure it causes.
    Product unknown_;
    std::unique_ptr<OpenPurchases> open_;
    std::optional<ReceiptSigner> signer_;
    std::vector<std::function<void()>> due_;
    /// The purchase being asked about, by the number of its ask, and the panel asked.
    std::uint64_t asks_ = 0;
    std::uint64_t asking_ = 0;
    IPurchasePrompt* askedPrompt_ = nullptr;
};

}  // namespace aero
