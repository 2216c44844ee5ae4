#pragma once

#include <string>
#include <string_view>

namespace aero {

/// The file a --record-input run writes. It is held under an exclusive lock for the whole run, so
/// a second run asked to record into the same file is refused before either writes, instead of
/// the two overwriting each other's lines; and it is written a whole frame at a time, so the file
/// never ends in, or holds, a cut line. Programs the game starts do not inherit it.
class RecordingFile {
  public:
    /// UsageError naming `path` when the file cannot be made or another run is writing it.
    explicit RecordingFile(const std::string& path);
    ~RecordingFile();
    RecordingFile(const RecordingFile&) = delete;
    RecordingFile& operator=(const RecordingFile&) = delete;

    /// Writes `text` (whole lines) in one go; std::runtime_error naming the file when that fails.
    void Write(std::string_view text);

  private:
    std::string path_;
    int fd_ = -1;
};

}  // namespace aero
