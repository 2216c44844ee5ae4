#pragma once

// What the tween engine's plain tweens and its sequences share: the clock tolerance, the length
// of an endless run, loop parity and the safe call of a stored callback.

#include <cmath>
#include <functional>
#include <limits>
#include <utility>

#include "engine/core/routine.h"
#include "engine/tween/tween_record.h"

namespace aero::detail {

constexpr double kTolerance = kClockTolerance;
constexpr double kForever = std::numeric_limits<double>::infinity();

inline bool IsOdd(double cycle) {
    return std::fmod(cycle, 2.0) >= 1.0;
}

// Calls a callback stored in a record. It is moved out for the call, so the callback may replace
// itself or kill its tween without destroying the code that is running.
template <class Result, class... Args>
Result CallStored(TweenRecord& r, std::function<Result(Args...)> TweenRecord::*member,
                  Args... args) {
    const std::uint32_t serial = r.serial;
    std::function<Result(Args...)> callback = std::move(r.*member);
    r.*member = nullptr;
    struct Restore {
        TweenRecord& r;
        std::function<Result(Args...)> TweenRecord::*member;
        std::function<Result(Args...)>& callback;
        std::uint32_t serial;
        ~Restore() {
            if (r.serial == serial && !(r.*member)) {
                r.*member = std::move(callback);
            }
        }
    } restore{r, member, callback, serial};
    return callback(args...);
}

}  // namespace aero::detail
