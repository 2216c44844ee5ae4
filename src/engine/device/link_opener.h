#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace aero {

/// Hands outside links (the settings panel's) to the desktop's opener, xdg-open. Only http and
/// https links with a host and no spaces or control characters are passed on, and the link is one
/// separate argument of the spawned program: no shell ever sees it.
class LinkOpener {
  public:
    static constexpr const char* kOpenerProgram = "xdg-open";

    /// Runs `program` (looked up on PATH) with `args`; true when it was started.
    using SpawnHook =
        std::function<bool(const std::string& program, const std::vector<std::string>& args)>;

    /// Whether `url` may be handed to the opener.
    static bool IsOpenable(std::string_view url);
    /// False when the link is refused or the opener could not be started.
    static bool Open(std::string_view url);
    /// Replaces the spawning (tests record instead); null restores the real one.
    static void SetSpawnHook(SpawnHook hook);
};

namespace detail {

/// posix_spawnp of `program` with argv {program, args...}; the child's pid, or -1.
pid_t SpawnProcess(const std::string& program, const std::vector<std::string>& args);

}  // namespace detail
}  // namespace aero
