/*
 * Keeps one process-wide probe and offline flag behind a single mutex, and sends each check either
 * to the probe or straight to a false answer.
 */
#include "engine/device/reachability.h"

#include <utility>

namespace aero {

std::mutex& Reachability::Mutex() {
    static std::mutex mutex;
    return mutex;
}

Reachability::Probe& Reachability::CurrentProbe() {
    static Probe probe;
    return probe;
}

bool& Reachability::OfflineFlag() {
    static bool offline = false;
    return offline;
}

void Reachability::SetProbe(Probe probe) {
    std::lock_guard lock(Mutex());
    CurrentProbe() = std::move(probe);
}

void Reachability::SetOffline(bool offline) {
    std::lock_guard lock(Mutex());
    OfflineFlag() = offline;
}

bool Reachability::Offline() {
    std::lock_guard lock(Mutex());
    return OfflineFlag();
}

void Reachability::Check(Answer answer) {
    // Copied under the lock but called after it is released: the mutex is not recursive, so a
    // callback that calls SetProbe or Offline would otherwise deadlock.
    Probe probe;
    {
        std::lock_guard lock(Mutex());
        if (!OfflineFlag()) {
            probe = CurrentProbe();
        }
    }
    if (!probe) {
        answer(false);
        return;
    }
    probe(std::move(answer));
}

}  // namespace aero
