#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace aero {

/// Where the game keeps what must outlive a launch (stored settings, the embedded database).
class DataFolder {
  public:
    /// Set from --data-dir; a relative path is made absolute now, an empty one clears the override.
    static void SetOverride(std::filesystem::path dir);
    /// The override, else $XDG_DATA_HOME/aerolancet (when absolute), else
    /// $HOME/.local/share/aerolancet. Created on each call if missing; a failure is logged.
    static std::filesystem::path Path();
    /// Replaces `file` so that a crash leaves either the old or the new contents: writes a temp
    /// file beside it, syncs it, renames it over `file`, then syncs the folder. On failure returns
    /// false, sets `*error` (when given); `file` is untouched unless only the final folder sync
    /// failed. With `ownerOnly` the file is readable by its owner alone from the first byte on.
    /// Never throws.
    static bool WriteTextFileAtomic(const std::filesystem::path& file, std::string_view text,
                                    std::string* error, bool ownerOnly = false);
    /// Removes the temp files WriteTextFileAtomic left beside `file` when a writer died before its
    /// rename: only regular files of this user named as its temp files, whose writing process is
    /// gone and which no process holds locked (a live writer keeps its temp file locked). Returns
    /// how many it removed. Never throws.
    static int RemoveStaleTempFiles(const std::filesystem::path& file);
    /// Makes `dir` (and its parents) if missing and checks that it is a folder this process may
    /// write in; the reason why not, or an empty string. Never throws.
    static std::string Prepare(const std::filesystem::path& dir);
};

}  // namespace aero
