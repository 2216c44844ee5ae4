#pragma once

#include <functional>
#include <utility>

#include "engine/core/event.h"

namespace aero {

/// An event of the game's shared channel: the engine's Event (its rule for snapshots, owners and
/// order is the channel's) plus a tracer that observes every invocation.
template <class... Args>
class GameEvent : public Event<Args...> {
  public:
    /// Observes every invocation before its listeners run (the event log of headless runs).
    using Tracer = std::function<void(const Args&...)>;
    void SetTracer(Tracer tracer) { tracer_ = std::move(tracer); }

    void Invoke(Args... args) {
        if (tracer_) {
            tracer_(args...);
        }
        Event<Args...>::Invoke(args...);
    }

  private:
    Tracer tracer_;
};

}  // namespace aero
