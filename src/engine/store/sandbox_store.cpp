/*
 * Runs purchases for a local test store, from the first question to the confirmation. Reports to
 * the listener are queued and run by Update. Initialization fills the products; a purchase then
 * goes through the prompt, gets a signed receipt, is kept as open and is delivered, and it stays
 * open until the listener completes it or the game confirms it. The products are not replaced once
 * initialization has succeeded, because queued calls and prompt answers hold raw pointers to them.
 */
#include "engine/store/sandbox_store.h"

#include <chrono>
#include <stdexcept>
#include <utility>

#include "engine/diag/log.h"
#include "engine/random/secure_random.h"
#include "engine/store/purchase_prompt.h"
#include "engine/store/sandbox_catalog.h"
#include "engine/store/standard_purchasing_module.h"

namespace aero {
namespace {

constexpr const char* kOpenPurchasesFile = "sandbox-store.json";

std::int64_t UnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

SandboxStore::SandboxStore(StandardPurchasingModule& module, SandboxStoreSettings settings)
    : module_(module), settings_(std::move(settings)) {}

SandboxStore::~SandboxStore() = default;

void SandboxStore::Initialize(std::vector<ProductDefinition> definitions,
                              IStoreListener* listener) {
    listener_ = listener;
    Later([this, definitions = std::move(definitions)] { FinishInitialization(definitions); });
}

void SandboxStore::SetListener(IStoreListener* listener) {
    listener_ = listener;
    // Before initialization nothing is queued here: FinishInitialization reports the open
    // purchases itself, to whichever listener is set by then.
    if (listener_ != nullptr && initialized_) {
        Later([this] { ReportOpenPurchases(); });
    }
}

void SandboxStore::Update() {
    // The queue is emptied before its calls run, so a listener that causes a new report does not
    // change the list being walked; that report waits for the next Update.
    std::vector<std::function<void()>> due = std::exchange(due_, {});
    for (auto& call : due) {
        call();
    }
}

void SandboxStore::Later(std::function<void()> call) {
    due_.push_back(std::move(call));
}

void SandboxStore::FinishInitialization(const std::vector<ProductDefinition>& definitions) {
    // Checked before the product file is read, so the chosen failure is reported even when the
    // file is bad, and initialized_ stays false.
    if (settings_.initializationFailure) {
        if (listener_ != nullptr) {
            listener_->OnInitializeFailed(*settings_.initializationFailure);
        }
        return;
    }
    if (initialized_) {
        // Started already: the products stay as they are, since purchases may hold them.
        if (listener_ != nullptr) {
            listener_->OnInitialized(this, this);
        }
        ReportOpenPurchases();
        return;
    }
    std::map<std::string, SandboxListing> catalog;
    try {
        catalog = LoadSandboxCatalog(settings_.productsFile);
    } catch (const std::runtime_error& bad) {
        Log::Error(std::string("Sandbox store: ") + bad.what());
        if (listener_ != nullptr) {
            listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
        }
        return;
    }
    products_ = ProductCollection();
    for (const ProductDefinition& definition : definitions) {
        const auto listed = catalog.find(definition.id);
        // A product the file does not list is left out without a report: three asked for and one
        // listed gives a store of one. Only an empty result fails, below.
        if (listed == catalog.end()) {
            continue;
        }
        Product product;
        product.definition = definition;
        product.definition.storeSpecificId = listed->second.storeSpecificId;
        product.metadata = listed->second.metadata;
        product.availableToPurchase = true;
        products_.Add(std::move(product));
    }
    if (products_.all().empty()) {
        if (listener_ != nullptr) {
            listener_->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
        }
        return;
    }
    // Set before the listener is told, because InitiatePurchase refuses while this is false and a
    // listener may buy from inside OnInitialized. Open purchases follow, once the listener has its
    // controller.
    initialized_ = true;
    if (listener_ != nullptr) {
        listener_->OnInitialized(this, this);
    }
    ReportOpenPurchases();
}

void SandboxStore::ReportOpenPurchases() {
    // A copy: delivering may close purchases.
    const std::vector<OpenPurchase> open = Open().all();
    for (const OpenPurchase& purchase : open) {
        Product* product = products_.WithID(purchase.productId);
        if (product == nullptr) {
            Log::Warning("Sandbox store: open purchase " + purchase.transactionId + " of " +
                         purchase.productId + " is for a product no longer asked for; kept");
            continue;
        }
        Deliver(*product, purchase);
    }
}

void SandboxStore::InitiatePurchase(std::string_view productId) {
    Product* product = products_.WithID(productId);
    if (product == nullptr) {
        // The failure is reported from a later Update, so it needs a product that outlives this
        // call; a local one would be gone by then.
        unknown_ = Product();
        unknown_.definition = {std::string(productId), std::string(productId),
                               ProductType::Consumable};
        product = &unknown_;
    }
    InitiatePurchase(product);
}

void SandboxStore::InitiatePurchase(Product* product) {
    if (!initialized_) {
        Fail(product, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // The pointer must be the collection's own. A copy with the same id is refused, since delivery
    // writes the receipt through this pointer.
    if (product == nullptr || products_.WithID(product->definition.id) != product ||
        !product->availableToPurchase) {
        Fail(product != nullptr ? product : &unknown_, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    IPurchasePrompt* prompt = module_.Prompt();
    // A panel that went away with its scene will never answer: its question is dropped.
    const bool stillAsking = asking_ != 0 && prompt == askedPrompt_;
    // An unanswered question blocks purchases of every product, while an open purchase blocks only
    // its own product, which has room for a single receipt and transaction id.
    if (stillAsking || Open().HasProduct(product->definition.id)) {
        Fail(product, PurchaseFailureReason::ExistingPurchasePending);
        return;
    }
    if (prompt == nullptr) {
        Log::Error("Sandbox store: no purchase panel to ask the player through");
        Fail(product, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    // Numbers start at 1, so 0 in asking_ means no question is out. The state is set before Ask,
    // so that a prompt answering inside the call still matches.
    const std::uint64_t ask = ++asks_;
    asking_ = ask;
    askedPrompt_ = prompt;
    prompt->Ask("Buy " + product->metadata.localizedTitle + " for " +
                    product->metadata.localizedPriceString + "?",
                [this, ask, product](bool buy) { Answer(ask, product, buy); });
}

void SandboxStore::Answer(std::uint64_t ask, Product* product, bool buy) {
    // Drops late and repeated answers. If ask 1 lost its panel and ask 2 is out, an answer to 1
    // finds 2 in asking_; a second answer to 2 finds 0.
    if (ask != asking_) {
        return;
    }
    asking_ = 0;
    askedPrompt_ = nullptr;
    if (!buy) {
        Fail(product, PurchaseFailureReason::UserCancelled);
        return;
    }
    // Comes after the cancel check, so a player who declines gives UserCancelled even when a
    // purchase failure is configured.
    if (settings_.purchaseFailure) {
        Fail(product, *settings_.purchaseFailure);
        return;
    }
    OpenPurchase purchase{product->definition.id, SecureRandomHex(16), {}};
    try {
        // The receipt is filled in before the purchase is kept, so a repeated delivery carries the
        // same signed receipt.
        purchase.receipt = Signer().Sign(purchase.productId, purchase.transactionId, UnixSeconds());
    } catch (const std::exception& bad) {
        Log::Error(std::string("Sandbox store: cannot sign the receipt: ") + bad.what());
        Fail(product, PurchaseFailureReason::Unknown);
        return;
    }
    // Kept before it is reported, so a game that quits before confirming hears of it again.
    if (!Open().Add(purchase)) {
        Fail(product, PurchaseFailureReason::Unknown);
        return;
    }
    Later([this, product, purchase] { Deliver(*product, purchase); });
}

void SandboxStore::Fail(Product* product, PurchaseFailureReason reason) {
    Later([this, product, reason] {
        if (listener_ != nullptr) {
            listener_->OnPurchaseFailed(product, reason);
        }
    });
}

void SandboxStore::Deliver(Product& product, const OpenPurchase& purchase) {
    // Filled in before the listener is called, which reads the receipt from the product.
    // ConfirmPendingPurchase later finds the purchase by this transaction id.
    product.hasReceipt = true;
    product.receipt = purchase.receipt;
    product.transactionID = purchase.transactionId;
    if (listener_ == nullptr) {
        return;
    }
    if (listener_->ProcessPurchase(PurchaseEventArgs{&product}) ==
        PurchaseProcessingResult::Complete) {
        Open().Remove(purchase.transactionId);
    }
}

void SandboxStore::ConfirmPendingPurchase(Product* product) {
    if (product != nullptr && !product->transactionID.empty()) {
        Open().Remove(product->transactionID);
    }
}

void SandboxStore::RestoreTransactions(std::function<void(bool)> callback) {
    Later([this, callback = std::move(callback)] {
        // Read when the queued call runs. A restore requested right after Initialize in the same
        // frame comes second in the queue, so it sees the result of that initialization.
        if (initialized_) {
            ReportOpenPurchases();
        }
        if (callback) {
            callback(initialized_);
        }
    });
}

std::string SandboxStore::PublicKeyBase64() {
    return Signer().PublicKeyBase64();
}

OpenPurchases& SandboxStore::Open() {
    if (!open_) {
        open_ = std::make_unique<OpenPurchases>(settings_.StateFolder() / kOpenPurchasesFile);
    }
    return *open_;
}

const ReceiptSigner& SandboxStore::Signer() {
    // If loading throws, signer_ stays empty and the next use tries again. Answer turns the
    // exception into a failed purchase; PublicKeyBase64 lets it reach the caller.
    if (!signer_) {
        signer_ = ReceiptSigner::Load(settings_);
    }
    return *signer_;
}

}  // namespace aero
