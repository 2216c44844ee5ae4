#pragma once

#include <functional>

namespace aero {

class AdsService;

/// Moves work from an ad network's thread to the main thread: the one call an initialization
/// callback may make from wherever it runs.
class MobileAdsEventExecutor {
  public:
    /// Any thread: `action` runs on the main thread at the start of the next frame of the engine
    /// whose AdsService exists. With none, it is dropped with a warning.
    static void ExecuteInUpdate(std::function<void()> action);

  private:
    friend class AdsService;
    static void Bind(AdsService* service);
    /// Does nothing unless `service` is the one bound.
    static void Unbind(AdsService* service);
};

}  // namespace aero
