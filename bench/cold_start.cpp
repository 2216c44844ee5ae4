// Cold start of the window program: launches it N times (default 10) on the current DISPLAY with
// --exit-when-ready and reports the wall time from launch to exit and the times it reports for its
// first frame (the splash) and for the start menu taking input. Usage: bench_cold_start [N]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Launch {
    double wallSeconds = 0.0;
    double firstFrameSeconds = 0.0;
    double readySeconds = 0.0;
};

// One run of the program with its standard output to `outPath`; false when it did not exit 0
// with a "ready after" line.
bool LaunchOnce(const std::string& dataDir, const std::string& outPath, Launch& launch) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, outPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Sound drivers complain on machines without a sound card; the program falls back quietly.
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string binary = AERO_BINARY;
    std::string flag = "--exit-when-ready";
    std::string dataFlag = "--data-dir";
    std::string data = dataDir;
    char* argv[] = {binary.data(), flag.data(), dataFlag.data(), data.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    launch.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return false;
    }
    std::ifstream out(outPath);
    const std::regex first(R"(first frame after (\d+\.\d+) s)");
    const std::regex ready(R"(ready after (\d+\.\d+) s)");
    for (std::string line; std::getline(out, line);) {
        std::smatch match;
        if (std::regex_match(line, match, first)) {
            launch.firstFrameSeconds = std::stod(match[1]);
        } else if (std::regex_match(line, match, ready)) {
            launch.readySeconds = std::stod(match[1]);
            return true;
        }
    }
    return false;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::atoi(argv[1]) : 10;
    if (runs < 1) {
        std::cerr << "usage: bench_cold_start [N]   (N >= 1 launches)\n";
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::cerr << "bench_cold_start: no DISPLAY; run it under xvfb-run\n";
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("aero_cold_start_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::vector<double> wall;
    std::vector<double> firstFrame;
    std::vector<double> ready;
    for (int i = 0; i < runs; ++i) {
        Launch launch;
        if (!LaunchOnce((dir / "data").string(), (dir / "out.txt").string(), launch)) {
            std::cerr << "bench_cold_start: launch " << i + 1 << " failed\n";
            fs::remove_all(dir);
            return 1;
        }
        wall.push_back(launch.wallSeconds);
        firstFrame.push_back(launch.firstFrameSeconds);
        ready.push_back(launch.readySeconds);
    }
    fs::remove_all(dir);
    std::printf("%d launches of %s --exit-when-ready\n", runs, AERO_BINARY);
    std::printf("first frame:      min %.3f s  median %.3f s\n",
                *std::min_element(firstFrame.begin(), firstFrame.end()), Median(firstFrame));
    std::printf("ready (reported): min %.3f s  median %.3f s\n",
                *std::min_element(ready.begin(), ready.end()), Median(ready));
    std::printf("wall to exit:     min %.3f s  median %.3f s\n",
                *std::min_element(wall.begin(), wall.end()), Median(wall));
    return 0;
}
