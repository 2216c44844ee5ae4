#pragma once

#include <functional>
#include <string_view>

namespace aero {

enum class LogLevel { Info, Warning, Error };

/// The program-wide diagnostics log. It writes to stderr only: stdout carries the game's
/// machine-readable event log.
///
/// When the log is switched off, Info and Warning are dropped but Error is always delivered, so a
/// setup failure (a damaged settings file, a missing sound device) is never hidden.
/// Every call may come from any thread; sink calls are serialized by one mutex, so a sink must not
/// log itself.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    /// On by default; the game manager switches it off at wake.
    static void SetEnabled(bool on);
    static bool Enabled();

    static void Info(std::string_view msg);
    static void Warning(std::string_view msg);
    static void Error(std::string_view msg);
    static void Write(LogLevel level, std::string_view msg);

    /// Replaces where messages go; an empty sink restores the default ("[aerolancet] warning: ..."
    /// lines on stderr). An exception thrown by a sink is swallowed so logging never throws.
    static void SetSink(Sink sink);
};

}  // namespace aero
