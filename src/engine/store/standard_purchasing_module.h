#pragma once

#include <functional>
#include <memory>

#include "engine/core/engine_service.h"
#include "engine/core/object.h"
#include "engine/store/sandbox_store_settings.h"

namespace aero {

class ConfigurationBuilder;
class Engine;
class IPurchasePrompt;
class IStore;
class IStoreListener;

/// The engine's purchasing module: it owns the store the game sells through (the sandbox store
/// unless a test gives another) and runs the store's reports at the start of each frame, before
/// input, as the network's answers are run.
class StandardPurchasingModule : public EngineService {
  public:
    explicit StandardPurchasingModule(Engine& engine);
    ~StandardPurchasingModule() override;

    /// The current engine's module.
    static StandardPurchasingModule& Instance();

    /// What the sandbox store is made with; read when the store is first made.
    SandboxStoreSettings sandbox;

    /// Before the first initialization: sell through `store` instead of the sandbox.
    void UseStore(std::unique_ptr<IStore> store);
    /// The store, made on first use.
    IStore& Store();

    /// The panel a purchase asks through, for as long as `lifetime` lives; null clears it.
    void SetPrompt(IPurchasePrompt* prompt, const Object* lifetime);
    /// The panel, or null when none was set or its owner was destroyed.
    IPurchasePrompt* Prompt() const;

    void OnFrameStart() override;

  private:
    std::unique_ptr<IStore> store_;
    IPurchasePrompt* prompt_ = nullptr;
    ObjectId promptOwner_ = 0;
};

/// Starting a store with the game's products.
struct Purchasing {
    /// Asks the builder's module to start its store with the builder's products; `listener`
    /// hears the outcome from a later frame on.
    static void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder);
    /// Hands the store's reports to `listener`, which hears every open purchase again; null
    /// when the current listener goes away.
    static void SetListener(IStoreListener* listener, StandardPurchasingModule& module);
};

}  // namespace aero
