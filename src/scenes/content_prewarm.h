#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace aero {

/// Builds the process-wide content caches — the sound bank's samples, the model library and the
/// interface sprites — on worker threads from the moment it is made, so that the splash keeps
/// drawing while they are prepared and the game scene's load finds them ready. Whoever needs one
/// first simply waits for it. The destructor waits for all of them.
class ContentPrewarm {
  public:
    ContentPrewarm();
    ~ContentPrewarm() = default;
    ContentPrewarm(const ContentPrewarm&) = delete;
    ContentPrewarm& operator=(const ContentPrewarm&) = delete;

    /// True once the model library is built, so that asking it for a mesh no longer waits.
    bool ModelsReady() const { return modelsReady_; }

  private:
    std::atomic<bool> modelsReady_ = false;
    std::vector<std::jthread> workers_;  // last, so that they are joined before the flag goes
};

}  // namespace aero
