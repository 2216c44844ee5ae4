/*
 * Delivers log messages to the installed sink or, without one, to stderr. Info, Warning and Error
 * all go through Write, which filters by level before it takes the mutex and then delivers while
 * holding it, so messages from different threads come out one at a time. A sink must not log or
 * call SetSink itself, because the mutex is not recursive.
 */
#include "engine/diag/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>

namespace aero {

namespace detail {

struct LogState {
    // Atomic so that Write can drop a message without locking; relaxed order is enough because no
    // other data depends on the flag.
    std::atomic<bool> enabled{true};
    std::mutex mutex;
    Log::Sink sink;
};

// Never destroyed, so worker threads still running during static destruction can log safely.
LogState& State() {
    static LogState* state = new LogState();
    return *state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

void WriteToStderr(LogLevel level, std::string_view msg) {
    std::string line = "[aerolancet] ";
    line += LevelName(level);
    line += ": ";
    line += msg;
    line += '\n';
    // One write of the complete line, rather than one for each piece.
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace detail

void Log::SetEnabled(bool on) {
    detail::State().enabled.store(on, std::memory_order_relaxed);
}

bool Log::Enabled() {
    return detail::State().enabled.load(std::memory_order_relaxed);
}

void Log::Info(std::string_view msg) {
    Write(LogLevel::Info, msg);
}

void Log::Warning(std::string_view msg) {
    Write(LogLevel::Warning, msg);
}

void Log::Error(std::string_view msg) {
    Write(LogLevel::Error, msg);
}

void Log::Write(LogLevel level, std::string_view msg) {
    detail::LogState& state = detail::State();
    // Errors are delivered even when logging is disabled.
    if (level != LogLevel::Error && !state.enabled.load(std::memory_order_relaxed)) {
        return;
    }
    std::lock_guard lock(state.mutex);
    try {
        if (state.sink) {
            state.sink(level, msg);
        } else {
            detail::WriteToStderr(level, msg);
        }
    } catch (...) {
        // Logging sits on error paths that promise not to throw.
    }
}

void Log::SetSink(Sink sink) {
    detail::LogState& state = detail::State();
    std::lock_guard lock(state.mutex);
    state.sink = std::move(sink);
}

}  // namespace aero
