/*
 * Checks a link and starts the desktop's opener on it without waiting for the opener to finish.
 * Open filters through IsOpenable, then calls the installed hook or, when there is none,
 * DefaultSpawn, which starts the child through SpawnProcess and leaves a thread to collect it. The
 * hook is shared state without a lock, so SetSpawnHook must not run at the same time as Open.
 */
#include "engine/device/link_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <utility>

#include "engine/diag/log.h"

extern char** environ;

namespace aero {
namespace detail {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) {
            return false;
        }
    }
    return true;
}

// Links longer than any browser accepts are refused rather than truncated.
constexpr std::size_t kMaxUrlLength = 2048;

bool DefaultSpawn(const std::string& program, const std::vector<std::string>& args) {
    const pid_t pid = SpawnProcess(program, args);
    if (pid < 0) {
        return false;
    }
    // Reaped off the main thread so the opener never lingers as a zombie.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

LinkOpener::SpawnHook& Hook() {
    static LinkOpener::SpawnHook hook;
    return hook;
}

}  // namespace

pid_t SpawnProcess(const std::string& program, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    // Two extra slots: the program name as argv[0] and the closing null. The entries point into
    // `program` and `args`, which must stay unchanged until the spawn call returns.
    argv.reserve(args.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    return pid;
}

}  // namespace detail

bool LinkOpener::IsOpenable(std::string_view url) {
    if (url.size() > detail::kMaxUrlLength) {
        return false;
    }
    std::size_t hostStart = 0;
    if (detail::StartsWithNoCase(url, "https://")) {
        hostStart = 8;
    } else if (detail::StartsWithNoCase(url, "http://")) {
        hostStart = 7;
    } else {
        return false;
    }
    if (hostStart == url.size() || url[hostStart] == '/') {
        return false;
    }
    for (char c : url) {
        // Unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and fall under the 0x20
        // limit.
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7f) {
            return false;
        }
    }
    return true;
}

bool LinkOpener::Open(std::string_view url) {
    if (!IsOpenable(url)) {
        Log::Warning("refused to open a link that is not an http(s) URL");
        return false;
    }
    const std::vector<std::string> args{std::string(url)};
    const SpawnHook& hook = detail::Hook();
    const bool started =
        hook ? hook(kOpenerProgram, args) : detail::DefaultSpawn(kOpenerProgram, args);
    if (!started) {
        Log::Warning(std::string("could not start ") + kOpenerProgram);
    }
    return started;
}

void LinkOpener::SetSpawnHook(SpawnHook hook) {
    detail::Hook() = std::move(hook);
}

}  // namespace aero
