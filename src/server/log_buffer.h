#pragma once

#include <string>
#include <string_view>

namespace aero::server {

/// Request log lines of one network thread, gathered and written to standard error in whole
/// lines of at most one pipe buffer per write, so lines of several threads never interleave and
/// no lock is taken per line. Used by one thread at a time.
class LogBuffer {
  public:
    static constexpr std::size_t kWriteSize = 4096;

    LogBuffer() { text_.reserve(kWriteSize); }
    ~LogBuffer() { Flush(); }
    LogBuffer(const LogBuffer&) = delete;
    LogBuffer& operator=(const LogBuffer&) = delete;

    /// Adds one line (without its newline); writes what is gathered first when it would not fit.
    void Add(std::string_view line);
    /// Writes what is gathered.
    void Flush();
    bool Empty() const { return text_.empty(); }

  private:
    std::string text_;
};

}  // namespace aero::server
