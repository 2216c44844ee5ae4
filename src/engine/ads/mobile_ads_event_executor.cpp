#include "engine/ads/mobile_ads_event_executor.h"

#include <mutex>
#include <utility>

#include "engine/ads/ads_service.h"
#include "engine/diag/log.h"

namespace aero {
namespace {

// Reached from the network's threads, so the binding is guarded; the service itself is
// thread-safe to post to.
std::mutex g_bindingMutex;
AdsService* g_bound = nullptr;

}  // namespace

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    std::lock_guard lock(g_bindingMutex);
    if (g_bound == nullptr) {
        Log::Warning("MobileAdsEventExecutor: no engine runs ad work; a hand-off was dropped");
        return;
    }
    g_bound->ExecuteInUpdate(std::move(action));
}

void MobileAdsEventExecutor::Bind(AdsService* service) {
    std::lock_guard lock(g_bindingMutex);
    g_bound = service;
}

void MobileAdsEventExecutor::Unbind(AdsService* service) {
    std::lock_guard lock(g_bindingMutex);
    if (g_bound == service) {
        g_bound = nullptr;
    }
}

}  // namespace aero
