/*
 * Owns the one store the game sells through and connects it to frames, to the purchase panel and
 * to listeners. The store is made on the first call to Store, so a replacement must be given
 * before then. From that point each frame start runs the store's queued reports.
 */
#include "engine/store/standard_purchasing_module.h"

#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/store/configuration_builder.h"
#include "engine/store/sandbox_store.h"
#include "engine/store/store.h"

namespace aero {

StandardPurchasingModule::StandardPurchasingModule(Engine&) {}

StandardPurchasingModule::~StandardPurchasingModule() = default;

StandardPurchasingModule& StandardPurchasingModule::Instance() {
    return Engine::Current().Service<StandardPurchasingModule>();
}

void StandardPurchasingModule::UseStore(std::unique_ptr<IStore> store) {
    if (store_) {
        throw std::logic_error("StandardPurchasingModule::UseStore after the store was made");
    }
    store_ = std::move(store);
}

IStore& StandardPurchasingModule::Store() {
    if (!store_) {
        // The store gets its own copy of the settings, so changing `sandbox` after this has no
        // effect on it.
        store_ = std::make_shared<SandboxStore>(*this, sandbox);
    }
    return *store_;
}

void StandardPurchasingModule::SetPrompt(IPurchasePrompt* prompt, const Object* lifetime) {
    prompt_ = prompt;
    // The owner's id is kept instead of its pointer, so Prompt can find out that it was destroyed
    // without touching it. Without an owner the id is 0 and the panel stays until replaced.
    promptOwner_ = prompt != nullptr && lifetime != nullptr ? lifetime->Id() : 0;
}

IPurchasePrompt* StandardPurchasingModule::Prompt() const {
    if (promptOwner_ != 0 && ObjectRegistry::Find(promptOwner_) == nullptr) {
        return nullptr;
    }
    return prompt_;
}

void StandardPurchasingModule::OnFrameStart() {
    if (store_) {
        store_->Update();
    }
}

void Purchasing::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
    builder.module().Store().Initialize(builder.products(), listener);
}

void Purchasing::SetListener(IStoreListener* listener, StandardPurchasingModule& module) {
    module.Store().SetListener(listener);
}

void Purchasing::RemoveListener(const IStoreListener* listener, StandardPurchasingModule& module) {
    // HasStore comes first because Store would make one. The comparison protects a newer listener:
    // if B replaced A, removing A leaves B in place.
    if (module.HasStore() && module.Store().Listener() == listener) {
        module.Store().SetListener(nullptr);
    }
}

}  // namespace aero
