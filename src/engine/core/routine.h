#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace aero {

/// Waits end when the clock is within this of their time, so that sums such as 1/60 + 0.5 that
/// round a hair below 31/60 still end in the frame they name.
inline constexpr double kClockTolerance = 1e-6;

/// What a suspended routine is waiting for.
struct RoutineWait {
    double untilClock = 0.0;       // resume once the game clock reaches this...
    std::uint64_t afterFrame = 0;  // ...in a frame later than this one
};

/// A timed routine: a C++20 coroutine started on a behaviour with Behaviour::StartCoroutine.
/// Its body runs at once up to the first co_await; it resumes in the routine phase of a later
/// frame.
///
///     Routine Blink() { for (;;) { Toggle(); co_await WaitSeconds(0.5f); } }
class Routine {
  public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    /// Hands the coroutine frame over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

  private:
    explicit Routine(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }
    Handle handle_;
};

namespace detail {
double ClockForRoutines();
std::uint64_t FrameForRoutines();
}  // namespace detail

/// `co_await WaitSeconds(t)`: resumes in the first later frame whose clock is >= now + t.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        handle.promise().wait = {detail::ClockForRoutines() + seconds, detail::FrameForRoutines()};
    }
    void await_resume() const noexcept {}
};

/// `co_await NextFrame()`: resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        handle.promise().wait = {0.0, detail::FrameForRoutines()};
    }
    void await_resume() const noexcept {}
};

}  // namespace aero
