#include "server/log_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace aero::server {

void LogBuffer::Add(std::string_view line) {
    if (!text_.empty() && text_.size() + line.size() + 1 > kWriteSize) {
        Flush();
    }
    text_.append(line);
    text_.push_back('\n');
    if (text_.size() >= kWriteSize) {
        Flush();
    }
}

void LogBuffer::Flush() {
    std::size_t done = 0;
    while (done < text_.size()) {
        ssize_t n = ::write(STDERR_FILENO, text_.data() + done, text_.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;  // a closed standard error loses log lines, never requests
        }
        done += static_cast<std::size_t>(n);
    }
    text_.clear();
}

}  // namespace aero::server
