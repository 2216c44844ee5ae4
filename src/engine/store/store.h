#pragma once

#include <vector>

#include "engine/store/product.h"

namespace aero {

class IStoreListener;

/// A store a purchasing module talks to (the sandbox store on a desktop). It reports through the
/// listener it was given, on the main thread, never inside the call that caused the report.
class IStore {
  public:
    virtual ~IStore() = default;
    /// Asks for `products` and reports OnInitialized or OnInitializeFailed, then every purchase
    /// still open from an earlier launch.
    virtual void Initialize(std::vector<ProductDefinition> products, IStoreListener* listener) = 0;
    /// Hands the reports to another listener (null: nobody hears them, and a purchase stays
    /// open until someone does); every open purchase is reported to it again.
    virtual void SetListener(IStoreListener* listener) = 0;
    virtual IStoreListener* Listener() const = 0;
    /// Runs reports due this frame.
    virtual void Update() = 0;
};

}  // namespace aero
