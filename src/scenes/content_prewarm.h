#pragma once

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

  private:
    std::vector<std::jthread> workers_;
};

}  // namespace aero
