#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace aero {

namespace fs = std::filesystem;

inline bool HaveXvfbRun() {
    return std::system("command -v xvfb-run >/dev/null 2>&1") == 0;
}

// Runs the real binary on a virtual X display, its standard output to `out` (or nowhere);
// returns its exit status.
inline int RunUnderXvfb(const std::string& args, const std::string& out = "/dev/null") {
    // Tests run in parallel: each searches for a free display from its own number, so that two
    // servers never race for the same one.
    const std::string firstDisplay = std::to_string(100 + ::getpid() % 800);
    // Mesa and SDL keep allocations until exit that LeakSanitizer would report in the sanitizer
    // build; they are not the game's. With no session bus, SDL's D-Bus client would start one
    // (dbus-launch), which can stall a loaded machine: point it at a bus that refuses at once.
    const std::string command =
        "ASAN_OPTIONS=detect_leaks=0 "
        "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/aerolancet-bus "
        "xvfb-run -a -n " +
        firstDisplay + " -s \"-screen 0 1280x720x24\" " + std::string(AERO_BINARY) + " " + args +
        " >" + out + " 2>/dev/null";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline fs::path ArtifactDir() {
    const fs::path dir = fs::path(AERO_BINARY).parent_path() / "screenshots";
    fs::create_directories(dir);
    return dir;
}

inline std::vector<std::string> ReadLines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace aero
