#include "engine/device/data_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/diag/log.h"

namespace aero {

namespace detail {

std::mutex& OverrideMutex() {
    static std::mutex mutex;
    return mutex;
}

std::filesystem::path& OverrideDir() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
        found->pw_dir && *found->pw_dir) {
        return found->pw_dir;
    }
    return {};
}

std::string ErrnoText(std::string_view what, const std::filesystem::path& path, int err) {
    std::string text(what);
    text += " ";
    text += path.string();
    text += ": ";
    text += std::strerror(err);
    return text;
}

bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

constexpr std::string_view kTempMarker = ".tmp-";

/// The writer's process id of a temp file name "<file>.tmp-<pid>-<count>", or 0 when `name` is not
/// one of `file`'s temp files.
pid_t TempFileWriter(std::string_view name, std::string_view file) {
    if (!name.starts_with(file) || !name.substr(file.size()).starts_with(kTempMarker)) {
        return 0;
    }
    const std::string_view suffix = name.substr(file.size() + kTempMarker.size());
    const std::size_t dash = suffix.find('-');
    const auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 19 &&
               text.find_first_not_of("0123456789") == std::string_view::npos;
    };
    if (dash == std::string_view::npos || !digits(suffix.substr(0, dash)) ||
        !digits(suffix.substr(dash + 1))) {
        return 0;
    }
    const long long pid = std::stoll(std::string(suffix.substr(0, dash)));
    return pid > 0 && pid <= INT32_MAX ? static_cast<pid_t>(pid) : 0;
}

// Held while a writer creates and locks its temp file and while a cleaner tests one, so that no
// cleaner in this process can take a file between its writer's create and lock.
std::mutex& TempFileMutex() {
    static std::mutex mutex;
    return mutex;
}

bool ProcessAlive(pid_t pid) {
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

}  // namespace detail

void DataFolder::SetOverride(std::filesystem::path dir) {
    if (!dir.empty() && dir.is_relative()) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
        if (!ec) {
            dir = std::move(absolute);
        }
    }
    std::lock_guard lock(detail::OverrideMutex());
    detail::OverrideDir() = std::move(dir);
}

std::filesystem::path DataFolder::Path() {
    std::filesystem::path dir;
    {
        std::lock_guard lock(detail::OverrideMutex());
        dir = detail::OverrideDir();
    }
    if (dir.empty()) {
        // A relative XDG_DATA_HOME is invalid and must be ignored.
        const char* xdg = std::getenv("XDG_DATA_HOME");
        if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) {
            dir = std::filesystem::path(xdg) / "aerolancet";
        } else if (std::filesystem::path home = detail::HomeDir(); !home.empty()) {
            dir = home / ".local" / "share" / "aerolancet";
        } else {
            std::error_code ec;
            dir = std::filesystem::temp_directory_path(ec) / "aerolancet";
            Log::Warning("no home folder; keeping data in " + dir.string());
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        Log::Error("cannot create the data folder " + dir.string() + ": " + ec.message());
    }
    return dir;
}

bool DataFolder::WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text,
                                     std::string* error, bool ownerOnly) {
    static std::atomic<unsigned> counter{0};
    auto fail = [error](std::string message) {
        if (error) {
            *error = std::move(message);
        }
        return false;
    };

    // Unique per process and call, so concurrent writers never share a temp file; a temp file left
    // by a crash is never read back.
    // A name may still be taken by a crashed process that had this process's id.
    constexpr int kAttempts = 100;
    std::filesystem::path temp;
    int fd = -1;
    {
        std::lock_guard lock(detail::TempFileMutex());
        for (int attempt = 0; attempt < kAttempts && fd < 0; ++attempt) {
            temp = file;
            temp += ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
            fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                        ownerOnly ? 0600 : 0644);
            if (fd < 0 && errno != EEXIST) {
                break;
            }
        }
        if (fd < 0) {
            return fail(detail::ErrnoText("cannot create", temp, errno));
        }
        // Held until the descriptor closes, so that RemoveStaleTempFiles leaves a live writer's
        // file.
        ::flock(fd, LOCK_EX | LOCK_NB);
    }
    bool ok = detail::WriteAll(fd, text);
    int err = errno;
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return fail(detail::ErrnoText("cannot write", temp, err));
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        err = errno;
        ::unlink(temp.c_str());
        return fail(detail::ErrnoText("cannot replace", file, err));
    }

    // Makes the rename itself durable; some file systems cannot sync a folder, which is harmless.
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) {
        return fail(detail::ErrnoText("cannot open folder", dir, errno));
    }
    int syncResult = ::fsync(dirFd);
    err = errno;
    ::close(dirFd);
    if (syncResult != 0 && err != EINVAL && err != ENOTSUP) {
        return fail(detail::ErrnoText("cannot sync folder", dir, err));
    }
    return true;
}

int DataFolder::RemoveStaleTempFiles(const std::filesystem::path& file) {
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    const std::string name = file.filename().string();
    int removed = 0;
    std::error_code ec;
    std::filesystem::directory_iterator entries(dir, ec);
    for (; !ec && entries != std::filesystem::directory_iterator(); entries.increment(ec)) {
        const std::filesystem::path& path = entries->path();
        const pid_t writer = detail::TempFileWriter(path.filename().string(), name);
        // A file named after this process is from a crashed one that had its id, unless one of
        // this process's writers holds it locked.
        if (writer == 0 || (writer != ::getpid() && detail::ProcessAlive(writer))) {
            continue;
        }
        std::lock_guard lock(detail::TempFileMutex());
        const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlink(path.c_str()) == 0) {
            ++removed;
        }
        ::close(fd);
    }
    return removed;
}

std::string DataFolder::Prepare(const std::filesystem::path& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        return "cannot make the folder " + dir.string() + ": " + ec.message();
    }
    if (!std::filesystem::is_directory(dir, ec)) {
        return dir.string() + " is not a folder";
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return detail::ErrnoText("cannot write in", dir, errno);
    }
    return {};
}

}  // namespace aero
