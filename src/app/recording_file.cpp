/*
 * Owns the descriptor of the recording, from a locked and emptied file to its close. The
 * constructor opens, locks and truncates in that order, and Write then appends at the descriptor's
 * own offset. Closing the descriptor also gives up the lock.
 */
#include "app/recording_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "app/headless_run.h"

namespace aero {

RecordingFile::RecordingFile(const std::string& path) : path_(path) {
    // Not truncated on open: the lock decides first whether this run may write the file at all.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        throw UsageError("--record-input: cannot write '" + path + "': " + std::strerror(errno));
    }
    // `LOCK_NB` makes a held lock fail at once with `EWOULDBLOCK` instead of waiting for the other
    // run to end.
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // `close` may change `errno`, so it is saved first. The descriptor is closed by hand
        // because a destructor does not run for an object whose constructor throws.
        const int error = errno;
        ::close(fd_);
        throw UsageError("--record-input: '" + path + "' " +
                         (error == EWOULDBLOCK
                              ? std::string("is being written by another run")
                              : std::string("cannot be locked: ") + std::strerror(error)));
    }
    if (::ftruncate(fd_, 0) != 0) {
        const int error = errno;
        ::close(fd_);
        throw UsageError("--record-input: cannot write '" + path + "': " + std::strerror(error));
    }
}

RecordingFile::~RecordingFile() {
    ::close(fd_);
}

// `write` may take only part of the text: if it takes 60 of 100 bytes, the loop goes round again
// with the other 40. An interrupted call is simply repeated.
void RecordingFile::Write(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(fd_, text.data(), text.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A result of zero counts as failure too; otherwise the loop could spin without getting
        // any further.
        if (written <= 0) {
            throw std::runtime_error("--record-input: cannot write '" + path_ +
                                     "': " + std::strerror(errno));
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

}  // namespace aero
