#include "engine/ads/mobile_ads_event_executor.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/ads/ads_service.h"
#include "engine/diag/log.h"

namespace aero {
namespace {

// Reached from the network's threads, so the binding is guarded; the service itself is
// thread-safe to post to. Engines may nest (a test's engine inside another's life): the newest
// service takes the hand-offs, and the one before it takes them again once it is gone.
std::mutex g_bindingMutex;
std::vector<AdsService*> g_bound;

}  // namespace

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    std::lock_guard lock(g_bindingMutex);
    if (g_bound.empty()) {
        Log::Warning("MobileAdsEventExecutor: no engine runs ad work; a hand-off was dropped");
        return;
    }
    g_bound.back()->ExecuteInUpdate(std::move(action));
}

void MobileAdsEventExecutor::Bind(AdsService* service) {
    std::lock_guard lock(g_bindingMutex);
    g_bound.push_back(service);
}

void MobileAdsEventExecutor::Unbind(AdsService* service) {
    std::lock_guard lock(g_bindingMutex);
    std::erase(g_bound, service);
}

}  // namespace aero
