#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace aero {

class Behaviour;

/// Calls by name, owned by a behaviour and run once their delay is up. A call is dropped when its
/// behaviour is destroyed or its object has moved on to another pooled life.
class DelayedCalls {
  public:
    void Schedule(Behaviour& owner, std::string name, double dueClock, std::uint64_t frame,
                  std::function<void()> call);
    void Cancel(ObjectId owner, std::string_view name);
    void CancelAll(ObjectId owner);
    bool IsPending(ObjectId owner, std::string_view name) const;
    bool IsPending(ObjectId owner) const;
    std::size_t Count() const { return calls_.size(); }

  private:
    friend class Engine;

    /// Runs, in order of due time, every call due by `clock` that was scheduled before `frame`.
    void Tick(double clock, std::uint64_t frame);

    struct Call {
        ObjectId owner;
        std::uint32_t life;
        std::string name;
        double due;
        std::uint64_t scheduledFrame;
        std::uint64_t sequence;
        std::function<void()> call;
    };
    std::vector<Call> calls_;
    std::uint64_t nextSequence_ = 0;
};

}  // namespace aero
