#pragma once

#include <functional>
#include <mutex>

namespace aero {

/// Whether the device can reach the game's backend. The engine does not know the backend's
/// address; whoever configures it installs a probe (the network layer's health check). With no
/// probe, or when set offline, the answer is "not reachable".
class Reachability {
  public:
    using Answer = std::function<void(bool reachable)>;
    /// Asks the backend and calls `answer` once, later, on the main thread.
    using Probe = std::function<void(Answer answer)>;

    static void SetProbe(Probe probe);
    /// --offline: every check answers false without asking anyone.
    static void SetOffline(bool offline);
    static bool Offline();

    /// Calls `answer` with the result: at once when offline or without a probe, else when the
    /// probe answers.
    static void Check(Answer answer);

  private:
    static std::mutex& Mutex();
    static Probe& CurrentProbe();
    static bool& OfflineFlag();
};

}  // namespace aero
