#pragma once

#include <functional>
#include <memory>

#include "engine/ads/ad_network.h"
#include "engine/core/engine_service.h"
#include "engine/net/main_thread_queue.h"

namespace aero {

class Engine;

/// The engine's rewarded-ad client: the network ads come from and the hand-off of its reports to
/// the main thread. At the start of each frame, before input, it runs the calls handed over
/// before then, then lets the network report what became due (an ad loaded, a countdown ran
/// out). Late in each frame, and at frame start before the hand-offs, the network settles the
/// work of its own threads, so what they hand over always runs in the next frame.
class AdsService : public EngineService {
  public:
    explicit AdsService(Engine& engine);
    ~AdsService() override;
    AdsService(const AdsService&) = delete;
    AdsService& operator=(const AdsService&) = delete;

    /// The network MobileAds::Initialize and every RewardedAd use, given once (a second one is
    /// refused with std::logic_error: ads made from the first would lose their network).
    void UseNetwork(std::unique_ptr<IAdNetwork> network);
    bool HasNetwork() const { return network_ != nullptr; }
    /// std::logic_error naming UseNetwork when none was given.
    IAdNetwork& Network();

    /// Any thread: `action` runs on the main thread at the start of the next frame.
    void ExecuteInUpdate(std::function<void()> action);
    std::size_t PendingHandOffs() const { return handOffs_.Pending(); }

    void OnFrameStart() override;
    void OnBeforeEndOfFrame() override;

  private:
    std::unique_ptr<IAdNetwork> network_;
    net::MainThreadQueue handOffs_;
};

}  // namespace aero
