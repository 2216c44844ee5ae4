#include "server/rate_limiter.h"

#include <algorithm>
#include <cmath>

namespace aero::server {

int RateLimiter::Admit(const std::string& key, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (now - lastSweep_ > std::chrono::seconds(60) && buckets_.size() > 10000) {
        // Full buckets carry no state worth keeping; dropping them bounds the memory.
        std::erase_if(buckets_, [&](const auto& entry) {
            double seconds = std::chrono::duration<double>(now - entry.second.last).count();
            return entry.second.tokens + seconds * perSecond_ >= burst_;
        });
        lastSweep_ = now;
    }
    auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, now});
    Bucket& b = it->second;
    if (!fresh) {
        double seconds = std::chrono::duration<double>(now - b.last).count();
        b.tokens = std::min(burst_, b.tokens + std::max(0.0, seconds) * perSecond_);
        b.last = now;
    }
    if (b.tokens >= 1) {
        b.tokens -= 1;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1 - b.tokens) / perSecond_)));
}

}  // namespace aero::server
