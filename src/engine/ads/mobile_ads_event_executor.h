#pragma once

#include <functional>

namespace aero {

class AdsService;

/// Moves work from an ad network's thread to the main thread: the one call an initialization
/// callback may make from wherever it runs.
class MobileAdsEventExecutor {
  public:
    /// Any thread: `action` runs on the main thread at the start of the next frame of the engine
    /// whose AdsService was made last (of those alive). With none, it is dropped with a warning.
    static void ExecuteInUpdate(std::function<void()> action);

  private:
    friend class AdsService;
    static void Bind(AdsService* service);
    /// The service before `service` takes the hand-offs again.
    static void Unbind(AdsService* service);
};

}  // namespace aero
