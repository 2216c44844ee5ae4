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
    bool HasStore() const { return store_ != nullptr; }
    /// A handle on a part of the store (its controller, its extensions) that reads empty once
    /// the store is gone with its engine, for holders that outlive scenes.
    template <class Part>
    std::weak_ptr<Part> Share(Part* part) {
        return part == nullptr ? std::weak_ptr<Part>() : std::shared_ptr<Part>(store_, part);
    }

    /// The panel a purchase asks through, for as long as `lifetime` lives; null clears it.
    void SetPrompt(IPurchasePrompt* prompt, const Object* lifetime);
    /// The panel, or null when none was set or its owner was destroyed.
    IPurchasePrompt* Prompt() const;

    void OnFrameStart() override;

  private:
    std::shared_ptr<IStore> store_;
    IPurchasePrompt* prompt_ = nullptr;
    ObjectId promptOwner_ = 0;
};

/// Starting a store with the game's products.
struct Purchasing {
    /// Asks the builder's module to start its store with the builder's products; `listener`
    /// hears the outcome from a later frame on.
    static void Initialize(IStoreListener* listener, const ConfigurationBuilder& builder);
    /// Hands the store's reports to `listener`, which hears every open purchase again.
    static void SetListener(IStoreListener* listener, StandardPurchasingModule& module);
    /// When `listener` goes away: if it hears the store, nobody does until the next listener.
    static void RemoveListener(const IStoreListener* listener, StandardPurchasingModule& module);
};

}  // namespace aero
